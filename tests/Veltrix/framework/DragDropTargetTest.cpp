// The object drop target: what it hands to its owner view through Qt's
// drag events, the drop effect of the keys held, the image of a record
// that carries a picture, and the end of the feedback on trees.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>

#include "CImageList.h"
#include "COleDataObject.h"
#include "CQELDocument.h"
#include "CQELDragDropTarget.h"
#include "CQELFormView.h"
#include "CQELMDIChildWnd.h"
#include "CQELMultiDocTemplate.h"
#include "CQELTreeView.h"
#include "ClipboardFormats.h"
#include "DialogTemplate.h"
#include "ObjClipData.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "../ViewTestSupport.h"

namespace {

// Drives an object drop target in two ways: with Qt drag events sent to a form view's widget, and
// with direct calls that pass COleDataObject wrappers. In the first way the view's overrides
// forward to its own CQELDragDropTarget and log their names, so a test can check the order of the
// calls as well as the effect that Qt gets back. OnInitialUpdate registers the target. The fixture
// opens a new document for each test and fills two payloads, one with an object record and one
// with plain text.
enum : UINT { IDD_DROP_FORM = 9880, IDR_DROP_FORM = 9881, IDR_DROP_TREE = 9882, IDS_DROP_TITLE = 9883 };

void BuildDropForm(DialogTemplate& t)
{
    t.SetChild();
    t.Static(IDC_STATIC, "Drop objects here.");
    t.Stretch();
}
// Built during static initialisation, before the first test runs. The id has to match the one
// CDropFormView passes to its base class.
const DialogTemplate::Registrar s_form(IDD_DROP_FORM, &BuildDropForm);

// A view that takes dropped objects the way the console's views do.
class CDropFormView : public CQELFormView {
    DECLARE_DYNCREATE(CDropFormView)
public:
    CDropFormView() : CQELFormView(IDD_DROP_FORM), m_target(this) {}
    void OnInitialUpdate() override
    {
        CQELFormView::OnInitialUpdate();
        m_target.Register(this);
    }
    DROPEFFECT OnDragEnter(COleDataObject* d, DWORD keys, QPoint p) override
    {
        calls.push_back("enter");
        // The result can be DROPEFFECT_NONE for a good record without a picture, and the enter
        // event is still expected to be accepted, so this value alone does not refuse a drag.
        return m_target.BeginDragFeedback(this, d, keys, p);
    }
    DROPEFFECT OnDragOver(COleDataObject* d, DWORD keys, QPoint p) override
    {
        calls.push_back("over");
        return m_target.DragOverEffect(this, d, keys, p);
    }
    void OnDragLeave() override
    {
        calls.push_back("leave");
        m_target.EndDragFeedback(this);
    }
    // Runs the target's Drop first and ignores its result; what the view reports depends on
    // whether the data yields a record. Without one it returns FALSE and leaves dropped and
    // droppedEffect at their earlier values.
    BOOL OnDrop(COleDataObject* d, DROPEFFECT effect, QPoint p) override
    {
        calls.push_back("drop");
        m_target.Drop(this, d, effect, p);
        std::unique_ptr<ObjClipData> record = CVeltrixApp::Instance()->GetObjectClipData(d);
        if (!record) return FALSE;
        dropped = record->GetObjID();
        droppedEffect = effect;
        return TRUE;
    }
    CQELDragDropTarget m_target;
    // One entry per logged override, in the order entered. Tests compare the whole vector, so it
    // has to be cleared between two drags in the same test.
    std::vector<std::string> calls;
    ObjID dropped;
    DROPEFFECT droppedEffect = DROPEFFECT_NONE;
};
IMPLEMENT_DYNCREATE(CDropFormView, CQELFormView)

class CDropTreeView : public CQELTreeView {
    // Adds only the runtime class, which a document template needs to create the view. Unlike the
    // form view it holds no drop target.
    DECLARE_DYNCREATE(CDropTreeView)
};
IMPLEMENT_DYNCREATE(CDropTreeView, CQELTreeView)

class DragDropTargetTest : public viewtest::ConsoleFixture {
protected:
    static void SetUpTestSuite()
    {
        ConsoleFixture::SetUpTestSuite();
        // Seven fields split by newlines, as in an MFC document string: an empty window title, two
        // names, an empty filter name and extension, then the registered type id and its
        // description.
        StringTable::Add(IDR_DROP_FORM, "\nDrop\nDrop\n\n\nQELDrop.Document\nDrop Document");
        StringTable::Add(IDR_DROP_TREE, "\nDropTree\nDropTree\n\n\nQELDropTree.Document\nDrop Tree Document");
        StringTable::Add(IDS_DROP_TITLE, "Drop on %s: %s");
    }
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        model = std::make_unique<viewtest::ConsoleModel>(*app->GetModel());
        ASSERT_TRUE(model->ready());
        sysa = model->Make("MVSS", 7, "SYSA");
        auto* t = new CQELMultiDocTemplate(IDS_DROP_TITLE, IDR_DROP_FORM, RUNTIME_CLASS(CQELDocument),
                                           RUNTIME_CLASS(CQELMDIChildWnd), {RUNTIME_CLASS(CDropFormView)});
        app->AddDocTemplate(t);
        CDocument* doc = t->OpenDocumentFile(nullptr);
        ASSERT_NE(doc, nullptr);
        view = dynamic_cast<CDropFormView*>(doc->GetViews().front());
        ASSERT_NE(view, nullptr);
        // The MIME type made from the application's clipboard format marks this payload as an
        // object; the other one has text only, so a lookup by that format finds nothing in it.
        record.setData(ClipboardFormatMimeType(app->GetObjectClipFormat()), app->CreateObjectClipData(sysa));
        other.setText("not an object");
    }
    void TearDown() override
    {
        // The model is released only after the console's own teardown, so it is still there while
        // the base class cleans up.
        ConsoleFixture::TearDown();
        model.reset();
    }
    // A record that carries a picture.
    QMimeData* RecordWithPicture()
    {
        // Differs from the fixture's record in naming a bitmap, IDB_DEFAULT_OBJECT. The caller
        // owns the returned object, which has no parent.
        auto* m = new QMimeData;
        m->setData(ClipboardFormatMimeType(app->GetObjectClipFormat()),
                   ObjClipData::Make("SYSA", "MVSS", "MVS System", sysa->objID().asString(), IDB_DEFAULT_OBJECT));
        return m;
    }

    std::unique_ptr<viewtest::ConsoleModel> model;
    QELLOBObj* sysa = nullptr;
    CDropFormView* view = nullptr;
    QMimeData record;
    QMimeData other;
};

TEST_F(DragDropTargetTest, DraggedObjectReachesTheOwnerViewAndIsDropped)
{
    QWidget* w = view->GetWidget();
    ASSERT_TRUE(w->acceptDrops());
    const QPoint at(30, 20);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &record, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // Without a picture no image follows the mouse, and the effect stays none.
    EXPECT_EQ(view->m_target.GetDragImage(), nullptr);
    QDragMoveEvent move(at + QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &record, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(w, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction) << "Ctrl copies";
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &record, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(w, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(view->calls, (std::vector<std::string>{"enter", "over", "drop"}));
    EXPECT_EQ(view->dropped, sysa->objID());
    EXPECT_EQ(view->droppedEffect, DROPEFFECT_COPY);

    // Data of another format: nothing to drop, and the drag leaves.
    view->calls.clear();
    QDragEnterEvent enterOther(at, Qt::CopyAction | Qt::MoveAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enterOther);
    QDragMoveEvent moveOther(at, Qt::CopyAction | Qt::MoveAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &moveOther);
    EXPECT_FALSE(moveOther.isAccepted());
    QDropEvent dropOther(QPointF(at), Qt::CopyAction | Qt::MoveAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dropOther);
    EXPECT_FALSE(dropOther.isAccepted());
    // Foreign data still reaches the enter and over handlers, but the drag ends as a leave: OnDrop
    // is not called, and the feedback is ended through OnDragLeave instead.
    EXPECT_EQ(view->calls, (std::vector<std::string>{"enter", "over", "leave"}));
}

TEST_F(DragDropTargetTest, KeysHeldChooseTheEffect)
{
    COleDataObject data(&record);
    COleDataObject otherData(&other);
    struct Case {
        DWORD keys;
        DROPEFFECT effect;
    };
    // Ctrl with Shift, which asks for a link in OLE, gives no effect. The last case shows that the
    // button bit is ignored: MK_CONTROL | MK_LBUTTON is 8 | 1 = 9, which an equality test against
    // MK_CONTROL would miss.
    const Case cases[] = {{0, DROPEFFECT_MOVE},
                          {MK_CONTROL, DROPEFFECT_COPY},
                          {MK_SHIFT, DROPEFFECT_MOVE},
                          {MK_ALT, DROPEFFECT_MOVE},
                          {MK_SHIFT | MK_CONTROL, DROPEFFECT_NONE},
                          {MK_CONTROL | MK_LBUTTON, DROPEFFECT_COPY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(view->m_target.DragOverEffect(view, &data, c.keys, QPoint()), c.effect);
        EXPECT_EQ(view->m_target.DragOverEffect(view, &otherData, c.keys, QPoint()), DROPEFFECT_NONE);
    }
    EXPECT_EQ(view->m_target.BeginDragFeedback(view, &otherData, 0, QPoint()), DROPEFFECT_NONE);
    EXPECT_EQ(view->m_target.BeginDragFeedback(view, &data, 0, QPoint()), DROPEFFECT_NONE) << "no picture, no image";
}

TEST_F(DragDropTargetTest, ARecordWithAPictureIsDraggedAsAnImage)
{
    std::unique_ptr<QMimeData> mime(RecordWithPicture());
    COleDataObject data(mime.get());
    EXPECT_EQ(view->m_target.BeginDragFeedback(view, &data, 0, QPoint(40, 30)), DROPEFFECT_MOVE);
    CImageList* image = view->m_target.GetDragImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImageCount(), 1);
    EXPECT_EQ(image->GetImageSize().height(), 45);
    EXPECT_GT(image->GetImageSize().width(), 50) << "the picture beside the class and object name";
    EXPECT_EQ(CImageList::DragImageWindow(), view->GetWidget());
    view->m_target.DragOverEffect(view, &data, 0, QPoint(60, 50));
    EXPECT_TRUE(view->m_target.Drop(view, &data, DROPEFFECT_MOVE, QPoint(60, 50)));
    EXPECT_EQ(view->m_target.GetDragImage(), nullptr);
    uitest::ProcessEvents();
    // The target has no image as soon as Drop returns, while the window, static state of
    // CImageList, is checked only once pending events have run.
    EXPECT_EQ(CImageList::DragImageWindow(), nullptr);
}

TEST_F(DragDropTargetTest, LeavingATreeViewClearsItsDropHighlight)
{
    auto* t = new CQELMultiDocTemplate(IDS_DROP_TITLE, IDR_DROP_TREE, RUNTIME_CLASS(CQELDocument),
                                       RUNTIME_CLASS(CQELMDIChildWnd), {RUNTIME_CLASS(CDropTreeView)});
    app->AddDocTemplate(t);
    CDocument* doc = t->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    auto* tree = dynamic_cast<CDropTreeView*>(doc->GetViews().front());
    ASSERT_NE(tree, nullptr);
    CTreeCtrl& ctrl = tree->GetTreeCtrl();
    HTREEITEM root = ctrl.InsertItem("Payments");
    HTREEITEM child = ctrl.InsertItem("SYSA", root);
    ctrl.SelectDropTarget(child);
    EXPECT_EQ(ctrl.GetDropHilightItem(), child);
    // This target is neither registered nor given a view, and no BeginDragFeedback comes first:
    // EndDragFeedback has to clear the highlight from the view argument alone.
    CQELDragDropTarget target;
    target.EndDragFeedback(tree);
    EXPECT_EQ(ctrl.GetDropHilightItem(), nullptr);
}

}  // namespace
