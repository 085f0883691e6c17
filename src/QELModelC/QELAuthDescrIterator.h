#pragma once
// Walks the 36 rights of the rights table in table order. Each call of
// operator() answers a new QELAuthDescr (the caller owns it) with the answer
// of the application's authorization (QELLOBApp::getAuthorization), then
// null after the last right.
//
//   QELAuthDescrIterator it = app->authorizationIterator(nullptr);
//   while (QELObject* o = it()) {
//       auto* d = static_cast<QELAuthDescr*>(o);
//       ... d->opCode(), d->descr(), d->authorization() ...
//       d->Release();
//   }
#include "ObjID.h"
#include "QELIterator.h"

class QELAuthorization;

class QELAuthDescrIterator : public QELIterator {
public:
    // For the application's authorization.
    explicit QELAuthDescrIterator(const ObjID* obj);
    QELAuthDescrIterator(const QELAuthorization& auth, const ObjID* obj);
    // Copies start at the first right.
    QELAuthDescrIterator(const QELAuthDescrIterator& other);
    QELAuthDescrIterator& operator=(const QELAuthDescrIterator& other);

    // The next right (a new QELAuthDescr), null at the end.
    QELObject* operator()() override;
    // A new descriptor of the right at the current position, null past the end.
    QELObject* key() const override;
    void reset() override { m_index = 0; }
    // A new iterator over the same rights, at the start.
    QELAuthDescrIterator* newSpecies() const { return new QELAuthDescrIterator(*this); }

private:
    const QELAuthorization* m_auth = nullptr;
    const ObjID* m_obj = nullptr;
    unsigned m_index = 0;
};
