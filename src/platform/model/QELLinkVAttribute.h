#pragma once
// The value of a link-vector attribute (type QELV_QELLinkVAttribute): the
// links of one link type between two classes that start at the owning
// object, written as "LINKTYPE:SRCCODE:DSTCODE". The links are delivered
// by the callbacks registered under iteratorCallback, which receive the
// QELLinkV to fill; iterator() runs them and walks what they delivered.
#include "QELCallbackObj.h"
#include "QELLinkV.h"
#include "QELLinkVIterator.h"

class QELAttributeContainer;
class QELMetaDatabase;

class QELLinkVAttribute : public QELCallbackObj {
public:
    static const char* const iteratorCallback;

    struct Specifier {
        QELString linkType;
        QELString srcCid;
        QELString dstCid;
    };

    QELLinkVAttribute() = default;
    QELLinkVAttribute(QELAttributeContainer* owner, const QELString& text);
    QELLinkVAttribute(const QELLinkVAttribute& other);
    QELLinkVAttribute& operator=(const QELString& text);

    const QELString& asString() const { return m_text; }
    const Specifier& specifier() const { return m_spec; }
    // Whether a link of that type between objects of those classes is one
    // of the vector's: its type, with each end of the specifier's class or
    // one derived from it (an end the specifier leaves empty takes any class).
    bool holds(const QELMetaDatabase& meta, const char* linkType, uint16_t srcClass, uint16_t dstClass) const;
    QELAttributeContainer* owner() const { return m_owner; }

    // Fills the links anew through the callbacks and answers an iterator
    // over them (valid while this value lives and until the next call).
    QELLinkVIterator iterator();
    const QELLinkV& links() const { return m_links; }

protected:
    // The iterator callbacks fetch the links under the owner's fields lock
    // (an application's): it is taken before the callback list's own, as
    // by a holder of that lock that makes the value and adds its callback.
    std::recursive_mutex* callbackOuterMutex(const QELString& name) const override;

private:
    QELAttributeContainer* m_owner = nullptr;
    QELString m_text;
    Specifier m_spec;
    QELLinkV m_links;
};
