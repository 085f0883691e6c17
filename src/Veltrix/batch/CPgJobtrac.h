#pragma once
// The "Jobtrac" page of the settings for downloading the Jobtrac schedule:
// the MVS dataset it comes from and the data file it goes to. Both are the
// server's settings, written as typed and checked by the server (a dataset
// name, a data file inside the server's Jobtrac folder); a refused value is
// reported and the sheet stays open. Only what changed is written. Editing
// needs "ftp_settings_modify". The utility buttons have no action yet.
#include "CQELPropertyPage.h"

class CPgJobtrac : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgJobtrac)
public:
    enum : UINT { IDD = 457 };
    enum : int {
        IDC_SOURCE = 2247, IDC_DESTINATION = 2279, IDC_BROWSE = 2320, IDC_CURRENT = 2280, IDC_DOWNLOAD = 2321,
        IDC_LOAD = 2322, IDC_RELOAD = 2323, IDC_DATAFILES = 2505, IDC_REVIEW = 2324, IDC_SET_CURRENT = 2326,
        IDC_COMPARE = 2325, IDC_COMPARE_TO = 2506, IDC_FILE_LIST = 2504
    };
    CPgJobtrac();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;
    // The file dialog: the chosen file's name becomes the destination.
    void OnBrowse();

private:
    QELString m_source, m_destination;
    QELString m_loadedSource, m_loadedDestination;
};
