#pragma once
// The "Attributes" page that most kinds of object show first: the object's
// name, description, desired and current state and priority, in a "General"
// group. The operator may change the name, the description and the priority;
// only the fields changed since the last load are written back, each checked
// against what the server kept. When the sheet has no object yet, the page
// collects a name and creates the object under the sheet's parent object when
// it is left (once), then asks the sheet to show the new object.
#include "BoundObjCB.h"
#include "CActiveXCtl.h"
#include "CQELPropertyPage.h"
#include "DirtyFlagV.h"
#include "QELObjBox.h"

class DialogTemplate;
class ObjType;

class CQELAttributePage : public CQELPropertyPage {
    DECLARE_DYNAMIC(CQELAttributePage)
public:
    enum : int {
        IDC_PICTURE = 2031, IDC_NAME = 2135, IDC_DESCRIPTION = 2138, IDC_PRIORITY = 2139,
        IDC_DESIRED_STATE = 2185, IDC_CURRENT_STATE = 2186, IDC_GENERAL = 2187, IDC_EVENTS_LABEL = 2688
    };
    enum : int { FLAG_NAME = 0, FLAG_DESCRIPTION = 1, FLAG_PRIORITY = 2 };
    // The longest description the operator may type (outside expert mode).
    static constexpr int kMaxDescription = 254;

    CQELAttributePage(UINT nIDTemplate, UINT nIDCaption);
    // The help topics of the page's controls.
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

    // Fills a page template with the "General" group; additional, when
    // given, adds the page's own controls below it; the "Current Events:"
    // area closes the page unless left out. With a desired-state box id the
    // "Desired State:" row holds a drop-down combo box of that id, and the
    // read-only edit stays hidden and disabled.
    static void BuildTemplate(DialogTemplate& t, void (*additional)(DialogTemplate&) = nullptr,
                              bool eventsArea = true, int desiredStateBox = 0);
    // The id of an attribute name the page uses, or 0 when the meta data
    // lacks it (its field is then disabled and never written).
    static uint32_t AttrId(const char* name);

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;
    void DoDataExchange(CDataExchange* pDX) override;

    QELObjCB& PriorityBox() { return m_cbPriority; }
    // Selects in a priority box the priority object that a "Priority" link
    // text names ("GENC/STCR-1/OPRI-<n>/T/Priority" or "OPRI-<n>"); nothing
    // when the box does not hold it.
    static void SelectPriority(QELObjCB& box, const QELString& text);
    DirtyFlagV& DirtyFlags() { return m_dirty; }
    // The current-events control below the General group (no window when
    // it could not be made).
    CActiveXCtl& EventsCtl() { return m_events; }
    QELString m_strName;

protected:
    // Assigns text to the attribute and checks that the model kept it;
    // false for an attribute the meta data lacks.
    bool WriteText(uint32_t id, const QELString& text);
    // Puts into the picture control id the large picture of the type when
    // one is given, else of the sheet's object, else of the sheet's type.
    void PlacePicture(int id, const ObjType* type = nullptr);
    // Reports a change the server did not take; FALSE.
    BOOL ReportRefused(const QELString& what);

private:
    static void OnDirtyChanged(BOOL anySet, void* owner);
    void OnNameChanged();
    BOOL CreateNewObject();
    // Hosts the events control below its label and hands it the object.
    void CreateEventsControl();
    static void ReloadEvents(QELLOBObj& obj);

    BoundObjCB m_cbPriority;
    CActiveXCtl m_events;
    DirtyFlagV m_dirty;
    QELString m_strBaseCaption;
    bool m_bCaptionKnown = false;
    bool m_bCreated = false;
    bool m_bExpert = false;
};
