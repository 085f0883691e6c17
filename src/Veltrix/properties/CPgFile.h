#pragma once
// The general page of a CICS file: beside the General group, the file's
// dataset, its last update (marked when stale), its status and its
// registration for monitoring, the one field the operator may change here.
// A registration the page does not know is shown as none and never written
// back; a save writes the registration only when the operator chose one.
#include "CQELAttributePage.h"

class QComboBox;

class CPgFile : public CQELAttributePage {
    DECLARE_DYNCREATE(CPgFile)
public:
    enum : UINT { IDD = 150 };
    enum : int {
        IDC_LAST_UPDATE = 2281, IDC_STATUS = 2249, IDC_DATASET = 2322, IDC_REGISTRATION = 2356,
        FLAG_REGISTRATION = 3
    };

    CPgFile();

    // "MON" <-> "Registered", "AUTO" <-> "Unregistered", in any letter case;
    // empty for a value of neither.
    static QELString RegistrationText(const QELString& code);
    static QELString RegistrationCode(const QELString& text);

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

    QComboBox* RegistrationBox() const;
};
