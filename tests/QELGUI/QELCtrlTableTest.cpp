// The data-bound control tree: modified-state tracking up to the table,
// binding, the refresh message, Apply through the model under the lock,
// refused long values, changes on a model thread, fields replaced by a
// reload, and masked passwords.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "ObjType.h"
#include "QELApp.h"
#include "QELCtrlTable.h"
#include "QELTreeObj.h"
#include "QELVField.h"
#include "support/UiTestSupport.h"
#include "../fixtures/DeadlockWatchdog.h"

namespace {

// Env gives its object no attribute with the id kMissing; it stands for a failed lookup.
constexpr uint32_t kName = 3, kPassword = 4, kMissing = 99;

// Records the reports a node gives under QELCtrlObject::updateCallback.
struct Reports : QELCallbackObj {
    // The full history in order, so a report given twice for the same state shows up as an extra
    // entry.
    std::vector<int> states;
    // The data pointer serves as a flag: non-null means the node became modified, null that it
    // became clean.
    void on(unsigned long, void* data, QELCallbackObj*) { states.push_back(data ? 1 : 0); }
    void listen(QELCtrlObject& node) { node.addCallback(QELCtrlObject::updateCallback, this, &Reports::on, 0); }
};

struct Env {
    // Sets up a model object with two fields, a page and two edits on it. Tests declare their Env
    // before the table, so the cells are destroyed first, while the object, the edits and the app
    // they use still exist.
    Env()
    {
        uitest::EnsureApplication();
        g_theQELAbstractApp = &app;
        obj = new QELTreeObj("HOST1", ObjType(), ObjID(1, 7));
        auto* name = new QELVField(kName, QELVariant("alpha"));
        name->setName("name");
        obj->insertAttribute(name);
        // Only its id, name and text set this field apart from the first one; the masking test
        // relies on that.
        auto* pw = new QELVField(kPassword, QELVariant("s3cret"));
        pw->setName("Password");
        obj->insertAttribute(pw);
        page.Attach(new QWidget, true);
        // Plays the part of a dialog page: the message carries the control's handle and the
        // attribute's id, and the handler fetches the text itself. As the field is looked up only
        // now, a reload in between gives the new field's value. A handle with no window behind it
        // is recorded but fills nothing.
        page.AddMessageHandler(QELCtrlCell::FieldUpdatedMessage(), [this](WPARAM w, LPARAM l) {
            refreshes.push_back({w, l});
            if (CWnd* control = CWnd::FromHandle(w))
                control->SetWindowText(field(static_cast<uint32_t>(l)).asString());
            return LRESULT(0);
        });
        for (int i = 0; i < 2; ++i) {
            // The edits are children of the page's widget, which makes the page the parent that
            // gets their refresh messages.
            edits[i].Attach(new QLineEdit(page.GetWidget()));
        }
    }
    ~Env()
    {
        // Drops the reference Env has held since it created the object. The global pointer is then
        // cleared, because the app it points to is a member and goes with Env.
        obj->Release();
        g_theQELAbstractApp = nullptr;
    }
    // The id must exist, as the lookup result is dereferenced unchecked. The reference is to the
    // present field; after a reload, call this again.
    QELVField& field(uint32_t id) { return *obj->findAttribute(id); }
    // Cell (0, column) of the table on edit `column`, bound to an attribute.
    QELCtrlCell& bound(QELCtrlTable& table, unsigned column, uint32_t id)
    {
        // Indexing makes the row and cell on first use. Initialize leaves the cell marked as
        // modified, so a test that needs a clean start calls Reset on the table and pumps the
        // refresh that this posts.
        QELCtrlCell& cell = table[0][column];
        cell.Initialize(&edits[column], 0, nullptr);
        cell.Bind(obj, id);
        return cell;
    }

    QELApp app;
    QELTreeObj* obj;
    CWnd page;
    CWnd edits[2];
    std::vector<std::pair<WPARAM, LPARAM>> refreshes;
    uitest::PromptRecorder prompts;
};

TEST(QELCtrlTable, ModifiedStateTravelsUpOnlyWhenItChanges)
{
    Env env;
    QELCtrlTable table;
    Reports reports;
    reports.listen(table);
    // An empty table is clean, and applying it succeeds because there is nothing to write.
    EXPECT_EQ(table.entries(), 0u);
    EXPECT_FALSE(table.IsDirty());
    EXPECT_TRUE(table.Apply());

    // The index is a key and not a position: asking for row 5 makes one entry, not six, and asking
    // again gives the same row.
    QELCtrlRow& row = table[5];
    EXPECT_EQ(table.entries(), 1u);
    EXPECT_EQ(&table[5], &row);

    // step, then the table's state and the reports so far
    struct Step {
        const char* what;
        std::function<int()> act;
        int result;
        bool dirty;
        // All reports since the test began, not just those of this step.
        std::vector<int> reports;
    };
    // The steps build on each other and must stay in this order. A report goes out only when the
    // table as a whole changes between clean and modified, so seven steps give four reports: cell
    // 0 becoming clean says nothing while cell 1 is still modified. SetDirty returns the state
    // before the call, 0 on a clean cell and 1 on a modified one.
    const std::vector<Step> steps = {
        {"initialise cell 0", [&] { return row[0].Initialize(&env.edits[0], 0, nullptr); }, 1, true, {1}},
        {"reset cell 0", [&] { return row[0].Reset(); }, 1, false, {1, 0}},
        {"SetDirty on a clean cell", [&] { return row[0].SetDirty(); }, 0, true, {1, 0, 1}},
        {"SetDirty on a modified cell", [&] { return row[0].SetDirty(); }, 1, true, {1, 0, 1}},
        {"second cell modified", [&] { return row[1].Initialize(&env.edits[1], 0, nullptr); }, 1, true, {1, 0, 1}},
        {"first cell clean, second still modified", [&] { return row[0].ResetDirty(); }, 1, true, {1, 0, 1}},
        {"second cell clean", [&] { return row[1].ResetDirty(); }, 1, false, {1, 0, 1, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.act(), s.result);
        EXPECT_EQ(static_cast<bool>(table.IsDirty()), s.dirty);
        EXPECT_EQ(reports.states, s.reports);
    }
    // Comes after the steps because it destroys the row that their lambdas refer to.
    EXPECT_TRUE(table.ClearAndDestroy());
    EXPECT_EQ(table.entries(), 0u);
    EXPECT_FALSE(table.IsDirty());
}

TEST(QELCtrlTable, BindFindsTheFieldAndResetAsksTheParentToRefill)
{
    Env env;
    QELCtrlTable table;
    QELCtrlCell& cell = table[0][0];
    cell.Initialize(&env.edits[0], 0, nullptr);
    // An id with all 32 bits set binds to no field and still succeeds, while an unknown id fails.
    // Both leave the cell without a field, so a true result does not promise that there is one.
    EXPECT_TRUE(cell.Bind(env.obj, 0xFFFFFFFFul));
    EXPECT_EQ(cell.GetQELVField(), nullptr);
    EXPECT_FALSE(cell.Bind(env.obj, kMissing));
    EXPECT_EQ(cell.GetQELVField(), nullptr);
    ASSERT_TRUE(cell.Bind(env.obj, kName));
    EXPECT_EQ(cell.GetQELVField(), &env.field(kName));

    // The mark is cleared at once, but the text arrives only with the posted message, so the edit
    // is checked after the pump.
    EXPECT_TRUE(table.Reset());
    EXPECT_FALSE(table.IsDirty());
    PumpPostedMessages();
    ASSERT_EQ(env.refreshes.size(), 1u);
    EXPECT_EQ(env.refreshes[0].first, env.edits[0].GetSafeHwnd());
    EXPECT_EQ(env.refreshes[0].second, LPARAM(kName)) << "the attribute's id, no pointer to a field that may go";
    EXPECT_EQ(env.edits[0].GetWindowText(), "alpha");

    // Never refreshed: only the mark is cleared.
    cell.SetDirty();
    cell.SetFlags(QELCtrlCell::NoRefresh);
    EXPECT_TRUE(cell.Reset());
    PumpPostedMessages();
    EXPECT_EQ(env.refreshes.size(), 1u);
    EXPECT_FALSE(cell.IsDirty());

    // A control that is gone keeps its mark.
    cell.SetFlags(0);
    cell.SetDirty();
    // Only the widget goes; the wrapper edits[0] that the cell points to is still there. Reset
    // returns true all the same, so its result does not tell that the mark was kept.
    delete env.edits[0].GetWidget();
    EXPECT_TRUE(cell.Reset());
    EXPECT_TRUE(cell.IsDirty());
}

TEST(QELCtrlTable, ApplyWritesModifiedControlsUnderTheModelLock)
{
    Env env;
    QELCtrlTable table;
    QELCtrlCell& cell = env.bound(table, 0, kName);
    // Clears the mark left by Initialize and lets the edit receive "alpha" before the test types
    // over it.
    table.Reset();
    PumpPostedMessages();

    bool lockHeld = false;
    QELVField& name = env.field(kName);
    // The callback runs inside the write. It is passed as a plain function pointer, which the +
    // forces, so it cannot capture; the address of lockHeld travels in the word argument instead.
    name.addCallback(QELVariant::updateCallback, +[](unsigned long word, void*, QELCallbackObj*) {
        // Another thread cannot take the model lock while the field is written.
        auto* held = reinterpret_cast<bool*>(word);
        // The probe needs a thread of its own: the mutex is recursive, so try_lock on the thread
        // that holds it would succeed and prove nothing.
        std::thread([held] {
            *held = !g_theQELAbstractApp->mutex().try_lock();
            if (!*held) g_theQELAbstractApp->mutex().unlock();
        }).join();
    }, reinterpret_cast<unsigned long>(&lockHeld));

    // Setting the text does not mark the cell, so the edit now differs from the field and Apply
    // still leaves "alpha" in place.
    env.edits[0].SetWindowText("beta");
    EXPECT_TRUE(table.Apply());  // clean: nothing written
    EXPECT_EQ(name.asString(), "alpha");

    cell.SetDirty();
    EXPECT_TRUE(table.Apply());
    EXPECT_EQ(name.asString(), "beta");
    EXPECT_TRUE(lockHeld);
    EXPECT_FALSE(table.IsDirty());

    // Never written back: Apply only clears the mark.
    cell.SetFlags(QELCtrlCell::NoWriteBack);
    env.edits[0].SetWindowText("gamma");
    cell.SetDirty();
    EXPECT_TRUE(table.Apply());
    EXPECT_EQ(name.asString(), "beta");
    EXPECT_FALSE(cell.IsDirty());
}

TEST(QELCtrlTable, AValueOverTheLimitIsRefusedNotCut)
{
    Env env;
    QELCtrlTable table;
    QELCtrlCell& cell = env.bound(table, 0, kName);
    // The accepted length goes first: the field then holds 99 characters and must still hold them
    // after the 150 are refused. The box and the mark that stays show that the second Apply did
    // refuse.
    for (size_t length : {size_t(99), size_t(150)}) {
        SCOPED_TRACE(length);
        // Cleared for each length, so that the count below covers one Apply only.
        env.prompts.boxes.clear();
        env.edits[0].SetWindowText(QELString(length, 'x'));
        cell.SetDirty();
        const bool fits = length <= QELCtrlCell::kMaxText;
        EXPECT_EQ(static_cast<bool>(table.Apply()), fits);
        EXPECT_EQ(env.field(kName).asString(), fits ? QELString(length, 'x') : QELString(99, 'x'));
        EXPECT_EQ(env.prompts.boxes.size(), fits ? 0u : 1u);
        EXPECT_EQ(static_cast<bool>(cell.IsDirty()), !fits);
    }
}

// Answers every box after asking, from another thread, whether the model
// lock and the table's lock can be taken while the box shows.
struct LockCheckingPrompts : uitest::PromptRecorder {
    // Must point to the table's lock before a box can show, as MessageBox uses it unchecked.
    std::recursive_mutex* treeLock = nullptr;
    std::vector<bool> locksFree;
    int MessageBox(const QELString& text, const QELString& caption, UINT type) override
    {
        bool free = false;
        // Both locks are recursive, so the thread showing the box could always take its own again;
        // only another thread can tell whether they are free. Each is let go before the next is
        // tried, and the join makes sure the answer is in before it is read.
        std::thread([&] {
            std::recursive_mutex& model = g_theQELAbstractApp->mutex();
            const bool modelFree = model.try_lock();
            if (modelFree) model.unlock();
            const bool treeFree = treeLock->try_lock();
            if (treeFree) treeLock->unlock();
            free = modelFree && treeFree;
        }).join();
        locksFree.push_back(free);
        return PromptRecorder::MessageBox(text, caption, type);
    }
};

TEST(QELCtrlTable, ABoxAboutAValueShowsOnlyOnceTheLocksAreLetGo)
{
    constexpr uint32_t kCount = 5;
    Env env;
    // A numeric field, so that "three" is refused because it does not convert and not because of
    // its length.
    env.obj->insertAttribute(new QELVField(kCount, QELVariant(int32_t(3))));
    struct Case {
        const char* what;
        uint32_t attr;
        QELString typed;
        const char* said;
    };
    const Case cases[] = {
        {"too long", kName, QELString(150, 'x'), "The value entered is 150 characters long; at most 99 are allowed."},
        {"not a number", kCount, "three", "The value entered does not fit the field."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QELCtrlTable table;
        QELCtrlCell& cell = env.bound(table, 0, c.attr);
        // Made after Env's own recorder, and the boxes now arrive here. It belongs inside the loop
        // because treeLock points into this round's table.
        LockCheckingPrompts prompts;
        prompts.treeLock = &table.treeLock();
        env.edits[0].SetWindowText(c.typed);
        cell.SetDirty();
        // Through the table, whose Apply holds both locks around its cells'.
        EXPECT_FALSE(table.Apply());
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, c.said);
        EXPECT_EQ(prompts.locksFree, std::vector<bool>{true});
        EXPECT_TRUE(cell.IsDirty());
        // A cell applied by itself too.
        EXPECT_FALSE(cell.Apply());
        // The refused cell is still marked, so applying it tries the same text again and shows a
        // second box, which adds the second entry.
        EXPECT_EQ(prompts.locksFree, (std::vector<bool>{true, true}));
    }
    EXPECT_EQ(env.field(kCount).asLong(), 3);
}

TEST(QELCtrlTable, AChangeOnAModelThreadRefreshesTheControlOnTheGuiThread)
{
    Env env;
    QELCtrlTable table;
    env.bound(table, 0, kName);
    table.Reset();
    PumpPostedMessages();
    // Forgets the refresh from Reset, so that the wait below ends only on the one set off by the
    // model thread.
    env.refreshes.clear();

    std::thread model([&] {
        // A model thread holds the model lock while it changes a field, the same lock that Apply
        // takes for its write.
        std::lock_guard<std::recursive_mutex> lock(g_theQELAbstractApp->mutex());
        // Assigns a new value to the existing field instead of replacing the field, so the cell
        // bound to it hears of the change.
        env.field(kName) = QELVariant("from the server");
    });
    // The value is set once the thread has ended; what is left to wait for is the message to this
    // thread, where the handler fills the edit.
    model.join();
    EXPECT_TRUE(uitest::ProcessUntil([&] { return !env.refreshes.empty(); }));
    EXPECT_EQ(env.edits[0].GetWindowText(), "from the server");
}

TEST(QELCtrlTable, ApplyAndAModelThreadChangeAtOnceNeverDeadlock)
{
    Env env;
    QELCtrlTable table;
    QELCtrlCell& cell = env.bound(table, 0, kName);
    {
        // A deadlock would otherwise hang the test for good. The inner block limits the watch to
        // the part where both threads run.
        DeadlockWatchdog dog(std::chrono::seconds(60), "Apply against a model thread's changes");
        std::atomic<bool> done{false};
        std::atomic<int> changes{0};
        std::thread model([&] {
            for (int i = 0; !done; ++i) {
                // Taken anew for each change and let go at the end of the round, so that Apply
                // gets its turns.
                std::lock_guard<std::recursive_mutex> lock(g_theQELAbstractApp->mutex());
                env.field(kName) = QELVariant(QELString::format("n%d", i));
                ++changes;
            }
        });
        // The two overlap: the applies start once the model thread changes,
        // and go on until it has made 300 changes meanwhile.
        while (changes == 0)
            std::this_thread::yield();
        // Changes made before the first Apply do not count towards the overlap.
        const int before = changes;
        int applies = 0, applied = 0;
        // Goes on until both counts are reached: after 300 applies with only 120 changes
        // meanwhile, the loop continues until there are 300 changes.
        for (; applies < 300 || changes - before < 300; ++applies) {
            env.edits[0].SetWindowText(QELString::format("g%d", applies));
            cell.SetDirty();
            applied += table.Apply() ? 1 : 0;
        }
        // Has to be set before the join, since the model thread loops until it sees it.
        done = true;
        model.join();
        // Delivers the refreshes left over from the loop, so that the checks after the block do
        // not start with old messages waiting.
        PumpPostedMessages();
        // Each Apply must have succeeded, not merely returned; the short texts stay well under the
        // length limit.
        EXPECT_EQ(applied, applies);
    }
    // The cell still works both ways once the storm is over.
    env.edits[0].SetWindowText("after");
    cell.SetDirty();
    EXPECT_TRUE(table.Apply());
    EXPECT_EQ(env.field(kName).asString(), "after");
    env.field(kName) = QELVariant("from the model");
    PumpPostedMessages();
    EXPECT_EQ(env.edits[0].GetWindowText(), "from the model");
}

TEST(QELCtrlTable, AReloadedFieldReplacesTheOneTheCellHeld)
{
    Env env;
    QELCtrlTable table;
    QELCtrlCell& cell = env.bound(table, 0, kName);
    QELVField* old = &env.field(kName);
    old->AddRef();  // keep it to look at
    // Counted while the object, the cell and the test all hold the field, so the next checks can
    // tell who lets go and when.
    const unsigned long heldByCell = old->refCount();

    env.obj->insertAttribute(new QELVField(kName, QELVariant("reloaded")));  // a reload
    EXPECT_EQ(old->refCount(), heldByCell - 1);  // the object let go; the cell still holds it

    env.edits[0].SetWindowText("edited");
    cell.SetDirty();
    // Apply goes by the field the object has now under the cell's id. The text lands in the new
    // field, the old one keeps "alpha", and the cell swaps its reference from the old to the new.
    EXPECT_TRUE(table.Apply());
    EXPECT_EQ(env.field(kName).asString(), "edited");
    EXPECT_EQ(old->asString(), "alpha");
    EXPECT_EQ(cell.GetQELVField(), &env.field(kName));
    EXPECT_EQ(old->refCount(), 1u);  // only ours is left

    // The new field's changes reach the control.
    PumpPostedMessages();  // the refresh that Apply's write set off
    // Starts the record afresh, so that exactly one entry below stands for the one change to the
    // new field.
    env.refreshes.clear();
    env.field(kName) = QELVariant("pushed");
    PumpPostedMessages();
    EXPECT_EQ(env.refreshes.size(), 1u);
    old->Release();
}

TEST(QELCtrlTable, PasswordFieldsAreShownMasked)
{
    Env env;
    QELCtrlTable table;
    // Binding alone has to set the echo mode: no Reset is called and no message is pumped before
    // the check.
    env.bound(table, 0, kPassword);
    env.bound(table, 1, kName);
    auto echo = [](CWnd& w) { return qobject_cast<QLineEdit*>(w.GetWidget())->echoMode(); };
    EXPECT_EQ(echo(env.edits[0]), QLineEdit::Password);
    EXPECT_EQ(echo(env.edits[1]), QLineEdit::Normal);
}

}  // namespace
