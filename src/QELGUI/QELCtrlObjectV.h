#pragma once
// A node that holds child nodes by index (rows of a table, cells of a row).
// Children are made on first use of their index and owned until
// ClearAndDestroy or destruction. The node is modified while any child is:
// it counts the children's reports and reports its own changes.
#include <map>
#include <memory>

#include "QELCtrlObject.h"

class QELCtrlObjectV : public QELCtrlObject {
public:
    explicit QELCtrlObjectV(QELCtrlObject* parent = nullptr) : QELCtrlObject(parent) {}
    ~QELCtrlObjectV() override;
    QELCtrlObjectV(const QELCtrlObjectV&) = delete;
    QELCtrlObjectV& operator=(const QELCtrlObjectV&) = delete;

    // The child at an index, made on first use.
    QELCtrlObject& operator[](unsigned index);
    const QELCtrlObject& operator[](unsigned index) const;

    int IsDirty() const override;
    int Bind(QELAttributeContainer*, unsigned long) override { return 1; }
    int Reset() override;
    int Apply() override;
    int Validate() override;
    int SetDirty() override;
    int ResetDirty() override;

    virtual QELCtrlObject* OnNewCtrlObject() const = 0;
    virtual int ClearAndDestroy();
    virtual unsigned entries() const;

protected:
    void dirtyFlagUpdateCallback(unsigned long, void* data, QELCallbackObj*);

private:
    template <class F> int forEach(F&& f);

    // Ordered by index: children are visited in ascending index order.
    mutable std::map<unsigned, std::unique_ptr<QELCtrlObject>> m_children;
    int m_dirtyCount = 0;
};
