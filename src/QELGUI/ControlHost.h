#pragma once
// The control host: makes hosted controls by the id under which they are
// registered (the ids of the outside controls the console hosts). An id
// that nobody registered fails to create, as an unregistered control does.
//
//   static const ControlHost::Registrar s_r("Some.Control.1", [](QWidget* p) { return new MyCtrl(p); });
//   QWidget* w = ControlHost::Create("Some.Control.1", parent);   // null when unknown
#include <QWidget>
#include <functional>

#include "QELString.h"

class ControlHost {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;
    struct Registrar {
        Registrar(const char* id, Factory factory) { Register(id, std::move(factory)); }
    };
    // Ids compare without regard to case; a second registration replaces the first.
    static void Register(const QELString& id, Factory factory);
    static bool IsRegistered(const QELString& id);
    static QWidget* Create(const QELString& id, QWidget* parent);
};
