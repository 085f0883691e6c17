/*
 * Keeps a process-wide table of dialog builders, found by id or name, and runs one to fill a
 * window's widget with Qt controls. Build looks the builder up, sets a DialogTemplate over the
 * widget and lets the builder call it step by step. The Begin calls open nested layouts on a stack
 * and End closes them; a control goes into the innermost one through Place, which also ties labels
 * to fields and hands the control to the window. The order of calls matters: a label comes before
 * its field, and an edit before the Spin that joins it.
 */
#include "DialogTemplate.h"

#include "TreeCtrlWidget.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "CListCtrl.h"
#include "CSpinButtonCtrl.h"

#include "CWnd.h"
#include "LayoutMetrics.h"
#include "ListRoom.h"

namespace {

// The mutex guards both maps. Names are kept in lower case, so a lookup must lower its key too.
struct Registry {
    std::mutex mutex;
    std::unordered_map<UINT, DialogTemplate::Builder> builders;
    std::unordered_map<std::string, UINT> names;
};

// Built at the first call, so a Register that runs during static initialisation finds the maps
// ready, whatever the order of the source files.
Registry& TheRegistry() {
    static Registry r;
    return r;
}

QString Q(const QELString& s) { return QString::fromStdString(s); }

// Drops each mark and copies the character after it unexamined, which is how "&Save && E&xit"
// becomes "Save & Exit". A '&' at the very end has nothing to mark and stays.
QString WithoutMnemonics(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

}  // namespace

// Registering an id again replaces its builder. Without a name the dialog can be found by id
// alone.
void DialogTemplate::Register(UINT id, Builder builder, const char* name) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.builders[id] = builder;
    if (name) r.names[QELString(name).toLower()] = id;
}

bool DialogTemplate::Exists(UINT id) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.builders.count(id) != 0;
}

// 0 means a null or unknown name, so a dialog registered under id 0 could not be told from a
// missing one.
UINT DialogTemplate::IdOfName(const char* name) {
    if (!name) return 0;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.names.find(QELString(name).toLower());
    return it == r.names.end() ? 0 : it->second;
}

// Returns false, with the widget untouched, when the id has no builder or the window has no widget
// yet.
bool DialogTemplate::Build(UINT id, CWnd& wnd) {
    Builder builder = nullptr;
    {
        // The lock covers the lookup alone. The builder runs after its release, because one that
        // registers, looks up or builds another dialog would otherwise lock the same non-recursive
        // mutex twice and hang.
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.builders.find(id);
        if (it == r.builders.end()) return false;
        builder = it->second;
    }
    QWidget* target = wnd.GetWidget();
    if (!target) return false;
    DialogTemplate t(wnd, target);
    builder(t);
    // A mnemonic needs a control to go to: a label that labels none shows its
    // text without the marks, never a literal '&' ("&&" stays one '&').
    for (QLabel* label : target->findChildren<QLabel*>())
        if (!label->buddy() && label->textFormat() != Qt::RichText && label->text().contains('&'))
            label->setText(WithoutMnemonics(label->text()));
    // The template object ends with this call; the property leaves its answer on the widget.
    target->setProperty("qelChildTemplate", t.IsChild());
    return true;
}

DialogTemplate::DialogTemplate(CWnd& wnd, QWidget* target) : m_wnd(wnd), m_target(target) {
    // The target must not have a layout yet, since Qt refuses a second one. This root stays at the
    // bottom of the stack, so m_layouts.back() is valid throughout.
    auto* root = new QVBoxLayout(target);
    m_layouts.push_back(root);
}

void DialogTemplate::Caption(const QELString& caption) { m_target->setWindowTitle(Q(caption)); }

void DialogTemplate::Push(QLayout* layout) {
    QLayout* current = m_layouts.back();
    if (auto* box = qobject_cast<QBoxLayout*>(current)) box->addLayout(layout);
    // In a form a label waiting for its field labels the row of controls.
    else if (auto* form = qobject_cast<QFormLayout*>(current); form && m_pendingLabel) form->addRow(m_pendingLabel, layout);
    else if (form) form->addRow(layout);
    m_layouts.push_back(layout);
    m_pendingLabel = nullptr;
}

void DialogTemplate::BeginRow() { Push(new QHBoxLayout); }
void DialogTemplate::BeginColumn() { Push(new QVBoxLayout); }
void DialogTemplate::BeginForm() { Push(new QFormLayout); }

QGroupBox* DialogTemplate::BeginGroup(int id, const QELString& text, DWORD style) {
    // Some titles end in a blank that set the frame's line off the text; a
    // group box here keeps its own gap, and the blank would only widen the title.
    QString title = Q(text);
    while (title.endsWith(' ')) title.chop(1);
    auto* group = new QGroupBox(title);
    // The group goes into the current layout before its own becomes the innermost; the other way
    // round it would be placed inside itself.
    Place(group, id, style, false);
    auto* inner = new QVBoxLayout(group);
    m_layouts.push_back(inner);
    return group;
}

void DialogTemplate::End() {
    // The root is never popped, so an End too many does no harm to later calls.
    if (m_layouts.size() > 1) m_layouts.pop_back();
    m_pendingLabel = nullptr;
}

void DialogTemplate::Stretch(int factor) {
    // In a form the cast gives null and the call does nothing; the same holds for Spacing.
    if (auto* box = qobject_cast<QBoxLayout*>(m_layouts.back())) box->addStretch(factor);
}

void DialogTemplate::Spacing(int pixels) {
    if (auto* box = qobject_cast<QBoxLayout*>(m_layouts.back())) box->addSpacing(pixels);
}

void DialogTemplate::Place(QWidget* control, int id, DWORD style, bool focusable) {
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);  // hidden controls keep their room, as on a dialog
    control->setSizePolicy(policy);
    // WS_TABSTOP decides between Tab and click, or click alone: an edit without it is skipped by
    // Tab but still takes a click.
    control->setFocusPolicy(focusable && (style & WS_TABSTOP) ? Qt::StrongFocus
                            : focusable                     ? Qt::ClickFocus
                                                            : Qt::NoFocus);
    if (style & WS_DISABLED) control->setEnabled(false);
    QLayout* current = m_layouts.back();
    auto* label = qobject_cast<QLabel*>(control);
    // In a form the first label waits and makes a row with the next control. A second label takes
    // the field's side: label, label, edit gives one row of two labels, then the edit in a row of
    // its own.
    if (auto* form = qobject_cast<QFormLayout*>(current)) {
        if (label && !m_pendingLabel) {
            m_pendingLabel = label;
        } else if (m_pendingLabel) {
            form->addRow(m_pendingLabel, control);
            m_pendingLabel = nullptr;
        } else {
            form->addRow(control);
        }
    } else if (auto* box = qobject_cast<QBoxLayout*>(current)) {
        box->addWidget(control);
    }
    // Apart from the form's waiting label, the last label placed keeps its mnemonic until a
    // control can take it, even across layouts. A control that takes no focus leaves it waiting;
    // another label replaces it.
    if (m_lastLabel) {
        // A compound control (a date and time field) takes the mnemonic in
        // its first part that takes the focus.
        QWidget* buddy = focusable ? control : nullptr;
        for (QWidget* part : control->findChildren<QWidget*>())
            if (!buddy && (part->focusPolicy() & Qt::TabFocus)) buddy = part;
        if (buddy) {
            m_lastLabel->setBuddy(buddy);
            m_lastLabel = nullptr;
        }
    }
    if (label) m_lastLabel = label;
    // Radio finds its groups by the order of the window's controls, so the order in which a
    // builder places them counts.
    m_wnd.AddControl(control, id, style);
}

QLabel* DialogTemplate::Static(int id, const QELString& text, DWORD style) {
    auto* label = new QLabel(Q(text));
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: label->setAlignment(Qt::AlignCenter); break;
    case SS_RIGHT: label->setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
    default: break;
    }
    Place(label, id, style, false);
    return label;
}

void DialogTemplate::AlignLabelWidths(std::initializer_list<QLabel*> labels, int width) {
    // A minimum width set on a label stands in for its text's width in the
    // layout: take the texts' widths into it.
    int widest = 0;
    // Two passes, as the widest must be known before a label is set: texts of 60 and 90 with a
    // scaled width of 80 give both labels 90. Null entries are skipped.
    for (QLabel* label : labels)
        if (label) widest = std::max({widest, label->sizeHint().width(), LayoutMetrics::ScaledWidth(width, label->font())});
    for (QLabel* label : labels)
        if (label) {
            // Lifts a maximum set earlier, so that it cannot clash with the shared minimum.
            label->setMaximumWidth(QWIDGETSIZE_MAX);
            label->setMinimumWidth(widest);
        }
}

QLineEdit* DialogTemplate::Edit(int id, DWORD style) {
    auto* edit = new QLineEdit;
    if (style & ES_PASSWORD) edit->setEchoMode(QLineEdit::Password);
    LayoutMetrics::FitToValue(edit);
    Place(edit, id, style, true);
    return edit;
}

QPlainTextEdit* DialogTemplate::MultiLineEdit(int id, DWORD style) {
    auto* edit = new QPlainTextEdit;
    // Otherwise Tab would be typed into the text and the keyboard could not leave the field by it.
    edit->setTabChangesFocus(true);
    Place(edit, id, style, true);
    return edit;
}

QPushButton* DialogTemplate::Button(int id, const QELString& text, DWORD style) {
    auto* button = new QPushButton(Q(text));
    // In a QDialog a push button is auto-default from the start and would take Enter whenever it
    // has the focus.
    button->setAutoDefault(false);
    Place(button, id, style, true);
    return button;
}

QCheckBox* DialogTemplate::Check(int id, const QELString& text, DWORD style) {
    auto* box = new QCheckBox(Q(text));
    Place(box, id, style, true);
    return box;
}

QRadioButton* DialogTemplate::Radio(int id, const QELString& text, DWORD style) {
    auto* radio = new QRadioButton(Q(text));
    // Radio groups follow the WS_GROUP marks, not the Qt parent.
    radio->setAutoExclusive(false);
    Place(radio, id, style, true);
    // The connection outlives this template, which lasts only as long as Build, so the lambda
    // captures no member. It looks the window up by handle at each toggle and stops if there is
    // none.
    HWND owner = m_wnd.GetSafeHwnd();
    QObject::connect(radio, &QRadioButton::toggled, radio, [owner, radio](bool on) {
        CWnd* wnd = CWnd::FromHandle(owner);
        // The setChecked(false) below brings other radios here with on false; returning at once
        // ends the chain.
        if (!on || !wnd) return;
        // Uncheck the others of the group.
        const auto& controls = wnd->Controls();
        size_t at = 0;
        while (at < controls.size() && controls[at] != radio) ++at;
        if (at == controls.size()) return;
        auto isRadio = [](QWidget* w) { return qobject_cast<QRadioButton*>(w) != nullptr; };
        // Walks back to the radio that bears WS_GROUP, or to the first after a control of another
        // kind. With A (WS_GROUP), B, C, D (WS_GROUP), checking C goes back to A, unchecks A and
        // B, and stops at D.
        size_t first = at;
        while (first > 0 && !(CWnd::StyleOf(controls[first]) & WS_GROUP) && isRadio(controls[first - 1])) --first;
        for (size_t i = first; i < controls.size() && isRadio(controls[i]); ++i) {
            if (i > first && (CWnd::StyleOf(controls[i]) & WS_GROUP)) break;
            if (controls[i] != radio) static_cast<QRadioButton*>(controls[i].data())->setChecked(false);
        }
    });
    return radio;
}

QComboBox* DialogTemplate::Combo(int id, bool editable, DWORD style) {
    auto* combo = new QComboBox;
    combo->setEditable(editable);
    LayoutMetrics::FitToItems(combo);
    Place(combo, id, style, true);
    return combo;
}

QListWidget* DialogTemplate::ListBox(int id, DWORD style) {
    auto* list = new QListWidget;
    list->setMinimumHeight(LayoutMetrics::ListHeight(list));
    Place(list, id, style, true);
    return list;
}

QTreeWidget* DialogTemplate::ListView(int id, DWORD style) {
    auto* list = new QTreeWidget;
    // A new QTreeWidget starts with one column; without this it would stand before those added
    // later.
    list->setColumnCount(0);
    list->setMinimumHeight(LayoutMetrics::ListHeight(list));
    CListCtrl::ApplyStyles(list, style, 0);
    ListRoom::ShareColumns(list);
    Place(list, id, style, true);
    return list;
}

QWidget* DialogTemplate::Spin(int id, int buddyId, DWORD style) {
    // The edit must have been placed already; if it is not found, the arrows are placed on their
    // own like any other control.
    auto* edit = qobject_cast<QLineEdit*>(m_wnd.GetDlgItem(buddyId));
    auto* spin = new SpinButtonWidget(m_target);
    spin->setBuddy(edit);
    spin->setWrap((style & UDS_WRAP) != 0);
    // The arrows sit right beside their edit, wherever the edit was placed:
    // the two share one row in the edit's place.
    auto* pair = new QWidget;
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The edit's place: in the layout of the widget that holds it (a group
    // box's own), else in one of the open layouts.
    QLayoutItem* old = nullptr;
    if (edit && edit->parentWidget() && edit->parentWidget()->layout())
        old = edit->parentWidget()->layout()->replaceWidget(edit, pair);
    for (auto it = m_layouts.rbegin(); edit && !old && it != m_layouts.rend(); ++it) old = (*it)->replaceWidget(edit, pair);
    if (!old) {
        delete pair;
        Place(spin, id, style, false);
        return spin;
    }
    // replaceWidget hands over the layout item that held the edit. Deleting it frees the item, not
    // the edit, which moves into the pair.
    delete old;
    QSizePolicy policy = edit->sizePolicy();
    // The pair stretches sideways as the edit did, but keeps its height.
    pair->setSizePolicy(QSizePolicy(policy.horizontalPolicy(), QSizePolicy::Fixed));
    row->addWidget(edit);
    row->addWidget(spin);
    // Repeats what Place does for a control, without calling it: Place would add the arrows to the
    // innermost layout and take them out of the pair.
    policy = spin->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    spin->setSizePolicy(policy);
    spin->setFocusPolicy(Qt::NoFocus);
    if (style & WS_DISABLED) spin->setEnabled(false);
    m_wnd.AddControl(spin, id, style);
    return spin;
}

QTreeView* DialogTemplate::TreeView(int id, DWORD style) {
    auto* tree = new TreeCtrlWidget;
    Place(tree, id, style, true);
    return tree;
}

QLabel* DialogTemplate::Picture(int id, QSize size) {
    auto* picture = new QLabel;
    picture->setFixedSize(size);
    Place(picture, id, SS_BITMAP, false);
    // Place takes the picture for a label, being a QLabel; cleared, it does not become the owner
    // of the next field's mnemonic.
    m_lastLabel = nullptr;
    return picture;
}

QFrame* DialogTemplate::Frame(int id, QSize minimum) {
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setMinimumSize(minimum);
    Place(frame, id, 0, false);
    return frame;
}

QWidget* DialogTemplate::Control(QWidget* widget, int id, DWORD style) {
    // The widget's own policy says whether it can take the focus at all; the style then decides
    // whether Tab reaches it.
    Place(widget, id, style, widget->focusPolicy() != Qt::NoFocus);
    return widget;
}
