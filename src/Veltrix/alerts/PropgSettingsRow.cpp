/*
 * Binds a row of five cells to a bucket object linked from the table's settings object. The level
 * selects the link attribute, so SetLevel has to come before Reset or Apply can reach a bucket.
 * Reset follows an existing link, while Apply on a changed row makes a bucket if the link is still
 * empty; both then continue in the base class. Once m_bucket is set, neither looks at the link
 * again. Bind, Reset and Apply take the model lock before the tree lock, and that order has to be
 * kept to avoid a deadlock.
 */
#include "PropgSettingsRow.h"

#include <mutex>

#include "CQELAttributePage.h"
#include "ModelLockScope.h"
#include "PropgSettingsTable.h"
#include "QELLOBObj.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
// The order fixes the cell numbers: cell 0 is "Critical" and cell 4 is "Ignore".
constexpr const char* kCells[PropgSettingsRow::CELLS] = {"Critical", "High", "Medium", "Low", "Ignore"};

// Turns the lookup's 0 into kNone, the one value the callers here test for.
uint32_t Id(const char* name)
{
    const uint32_t id = CQELAttributePage::AttrId(name);
    return id ? id : kNone;
}

}  // namespace

PropgSettingsRow::PropgSettingsRow(PropgSettingsTable& table) : QELCtrlRow(table)
{
    for (const char* name : {"Red", "Yellow", "Green", "Critical", "High", "Medium", "Low", "Ignore"})
        CQELAttributePage::AttrId(name);
}

PropgSettingsRow::~PropgSettingsRow() { ClearAndDestroy(); }

// The cast relies on the constructor, which accepts only a PropgSettingsTable as the parent.
PropgSettingsTable& PropgSettingsRow::Table() const { return *static_cast<PropgSettingsTable*>(parent()); }

BOOL PropgSettingsRow::SetLevel(int level)
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    // The value is not checked here; one outside the three levels makes LevelAttrId return kNone,
    // and the row then finds and creates no bucket.
    m_level = level;
    return TRUE;
}

uint32_t PropgSettingsRow::LevelAttrId() const
{
    switch (m_level) {
    case LEVEL_GREEN: return Id("Green");
    case LEVEL_YELLOW: return Id("Yellow");
    case LEVEL_RED: return Id("Red");
    default: return kNone;
    }
}

int PropgSettingsRow::Bind(QELAttributeContainer* object, unsigned long)
{
    ModelLockScope model;
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    int result = TRUE;
    // A failure does not stop the loop: the remaining cells are still bound, and the result is
    // FALSE if one of them failed.
    for (unsigned i = 0; i < CELLS; ++i)
        if (!(*this)[i].Bind(object, Id(kCells[i]))) result = FALSE;
    return result;
}

int PropgSettingsRow::Reset()
{
    ModelLockScope model;
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    const uint32_t attr = LevelAttrId();
    QELLOBObj* settings = Table().GetSettings();
    if (settings && !m_bucket && attr != kNone) {
        bool missing = false;
        RPQELLOBObj bucket = PropgSettingsTable::Follow(*settings, attr, &missing);
        // A missing target ends the reset with FALSE. A null bucket without that flag is no error:
        // the row stays unbound and the base reset still runs.
        if (missing) return FALSE;
        if (!!bucket) {
            m_bucket = bucket;
            if (!Bind(m_bucket.get(), 0)) return FALSE;
        }
    }
    return QELCtrlObjectV::Reset();
}

int PropgSettingsRow::Apply()
{
    ModelLockScope model;
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    // An unchanged row ends here, so no bucket is created merely because the table is applied.
    if (!IsDirty()) return TRUE;
    const uint32_t attr = LevelAttrId();
    QELLOBObj* settings = Table().GetSettings();
    if (settings && !m_bucket && attr != kNone) {
        const QELVField* now = settings->findAttribute(attr);
        // A bucket is made only for an absent or empty link; a link that already has a value is
        // not replaced.
        if (!now || now->asString().empty()) {
            // A new bucket ignores nothing until told otherwise: all bits of "Ignore" set, made with the object.
            QELVFieldV fields;
            // The all-ones number is a field value here, not the missing id that kNone stands for.
            // If "Ignore" has no id, the bucket is made without the field.
            if (const uint32_t ignore = Id("Ignore"); ignore != kNone)
                fields.push_back(QELVField(ignore, QELVariant(uint32_t{0xFFFFFFFFu})));
            // The settings object's number goes into the name prefix: number 42 gives
            // "ATRC/PRST-42/PRBA-".
            m_bucket = PropgSettingsTable::CreateLinked(
                "PropagationBucketArray", "PRBA", "ATRC", *settings, *settings, attr,
                "ATRC/PRST-" + std::to_string(settings->objID().objNum()) + "/PRBA-", fields);
            // The cells have to be bound to the new bucket before the base Apply below; if either
            // step fails, that Apply is not reached.
            if (!m_bucket || !Bind(m_bucket.get(), 0)) return FALSE;
        }
    }
    return QELCtrlObjectV::Apply();
}
