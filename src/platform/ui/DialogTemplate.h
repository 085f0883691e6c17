#pragma once
// Dialog templates built in code: one function per template id fills a
// dialog's widget with its controls in Qt layouts. The builder puts every
// control into the current layout (rows, columns, forms, group boxes), gives
// it its id and style, and records it with the window in creation order.
// In a form, a static text followed by a control makes one labelled row;
// a label's mnemonic goes to the control after it.
//
//   static void BuildRename(DialogTemplate& t) {
//       t.Caption("Rename");
//       t.BeginRow();
//       t.BeginForm();
//       t.Static(IDC_STATIC, "&From:"); t.Edit(1919);
//       t.End();
//       t.BeginColumn(); t.Button(IDOK, "OK", BS_DEFPUSHBUTTON); t.Button(IDCANCEL, "Cancel"); t.Stretch(); t.End();
//       t.End();
//   }
//   static const DialogTemplate::Registrar s_rename(157, &BuildRename);
#include <QSize>
#include <initializer_list>
#include <vector>

#include "QELString.h"
#include "UiDefs.h"

class QWidget;
class QLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QComboBox;
class QListWidget;
class QTreeWidget;
class QTreeView;
class QGroupBox;
class QFrame;
class CWnd;

class DialogTemplate {
public:
    using Builder = void (*)(DialogTemplate&);

    static void Register(UINT id, Builder builder, const char* name = nullptr);
    static bool Exists(UINT id);
    // The id registered under a template name; 0 when none.
    static UINT IdOfName(const char* name);
    // Fills the window's widget from the template; false for an unknown id.
    static bool Build(UINT id, CWnd& wnd);

    struct Registrar {
        Registrar(UINT id, Builder builder, const char* name = nullptr) { Register(id, builder, name); }
    };

    DialogTemplate(CWnd& wnd, QWidget* target);
    CWnd& Window() { return m_wnd; }

    void Caption(const QELString& caption);
    // A child form (a page placed inside another dialog), not a window.
    void SetChild(bool child = true) { m_child = child; }
    bool IsChild() const { return m_child; }

    // Layouts; each Begin is closed by End.
    void BeginRow();
    void BeginColumn();
    void BeginForm();
    QGroupBox* BeginGroup(int id, const QELString& text, DWORD style = BS_GROUPBOX);
    void End();
    void Stretch(int factor = 1);
    void Spacing(int pixels);

    // Controls, in the current layout.
    QLabel* Static(int id, const QELString& text, DWORD style = SS_LEFT);
    QLineEdit* Edit(int id, DWORD style = WS_TABSTOP);
    QPlainTextEdit* MultiLineEdit(int id, DWORD style = WS_TABSTOP | ES_MULTILINE);
    QPushButton* Button(int id, const QELString& text, DWORD style = WS_TABSTOP | BS_PUSHBUTTON);
    QCheckBox* Check(int id, const QELString& text, DWORD style = WS_TABSTOP | BS_AUTOCHECKBOX);
    // WS_GROUP starts a new radio group.
    QRadioButton* Radio(int id, const QELString& text, DWORD style = BS_AUTORADIOBUTTON);
    QComboBox* Combo(int id, bool editable = false, DWORD style = WS_TABSTOP);
    QListWidget* ListBox(int id, DWORD style = WS_TABSTOP);
    // A list view in report form (for CListCtrl); style takes LVS_ bits.
    QTreeWidget* ListView(int id, DWORD style = WS_TABSTOP);
    // A tree control (bind a CTreeCtrl to it); style takes TVS_ bits.
    QTreeView* TreeView(int id, DWORD style = WS_TABSTOP);
    QLabel* Picture(int id, QSize size = QSize(32, 32));
    // An empty etched frame that reserves room (for pages placed over it).
    QFrame* Frame(int id, QSize minimum);
    // An up-down control (CSpinButtonCtrl) whose buddy is the edit buddyId,
    // made before it.
    QWidget* Spin(int id, int buddyId, DWORD style = 0);
    // Any other widget as a control.
    QWidget* Control(QWidget* widget, int id, DWORD style = 0);

    // Labels in different rows made one width, so that the controls after
    // them line up: the widest of their texts, and never less than width (in
    // the classic dialog font's pixels, see LayoutMetrics). A width set on a
    // label before is replaced; a null label is skipped.
    static void AlignLabelWidths(std::initializer_list<QLabel*> labels, int width = 0);

private:
    void Place(QWidget* control, int id, DWORD style, bool focusable);
    void Push(QLayout* layout);

    CWnd& m_wnd;
    QWidget* m_target;
    std::vector<QLayout*> m_layouts;
    QLabel* m_pendingLabel = nullptr;   // in a form: waiting for its field
    QLabel* m_lastLabel = nullptr;      // gets the next control as buddy
    bool m_child = false;
};
