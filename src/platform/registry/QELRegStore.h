#pragma once
// Where the two hives live and the one QELRegHive of each file.
//
//   machine hive  /etc/veltrix/machine.reg         root HKEY_LOCAL_MACHINE
//   user hive     ~/.config/veltrix/user.reg       root HKEY_CURRENT_USER
//                 ($XDG_CONFIG_HOME/veltrix/user.reg when that is set)
//
// When VELTRIX_REGISTRY_DIR is set, both move to DIR/machine.reg and
// DIR/user.reg. The place is looked up again each time a key is opened.
#include <memory>

#include "QELRegHive.h"

class QELRegStore {
public:
    enum HiveKind { Machine, User };

    static QELString hivePath(HiveKind kind);
    static std::shared_ptr<QELRegHive> hive(HiveKind kind);
};
