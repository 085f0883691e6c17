/*
 * Finds the image-list indexes that show an object in a tree, and draws its picture when none is
 * recorded. Records are kept apart for live and deleted objects; in each set, an object with its
 * own picture is keyed by its id, and the others share a record keyed by their class number. Find
 * picks the record, asks m_source for a picture when needed, and lets Store append it or Redraw
 * renew it. The maps own the records, so a pointer from Find ends with Clear or when that record
 * is erased.
 */
#include "ObjectImageRecords.h"

#include <QPixmap>

#include "CImageList.h"
#include "ObjType.h"
#include "QELGUIImage.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"
#include "QELVField.h"

namespace {

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

QImage LibraryPicture(const QELLOBObj& obj, bool& fromType)
{
    QELAutoDeleteObj<QImage> picture = ObjectToBitmap(obj, true, &fromType);
    return picture ? *picture : QImage();
}


}  // namespace

// An empty source is replaced by the library's drawing, so Find can call m_source without a check.
ObjectImageRecords::ObjectImageRecords(PictureSource source)
    : m_source(source ? std::move(source) : PictureSource(&LibraryPicture))
{
}

ObjectImageRecords::~ObjectImageRecords() = default;

void ObjectImageRecords::Clear()
{
    m_live.clear();
    m_deleted.clear();
    // Zero makes HasOwnPicture look the ids up by name again; slot 0 is for live objects, slot 1
    // for deleted ones. The images already in the list are not removed here.
    m_pictureAttrs[0] = m_pictureAttrs[1] = 0;
}

bool ObjectImageRecords::HasOwnPicture(const QELLOBObj& obj, bool deleted)
{
    QELLOBApp* model = Model();
    if (!model) return false;
    // The attribute's id, looked up once it is known.
    uint32_t& id = m_pictureAttrs[deleted ? 1 : 0];
    // An unknown id is looked up again on each call, so an attribute that the model learns of
    // later is still found.
    if (id == 0 || id == QELMetaDatabase::kNoID) id = model->stringToId(deleted ? "LargeDeletedIconName" : "LargeIconName");
    if (id == 0 || id == QELMetaDatabase::kNoID) return false;
    QELVariant held;  // a packed value is looked at without making its field
    const QELVariant* field = obj.attributeValue(id, held);
    if (!field || field->isNull()) return false;
    // A text is looked at where it is; other values only have a text form.
    const tagQELVARIANT_TYPE type = field->type();
    if (type == QELV_QELString || type == QELV_QELLinkAttribute || type == QELV_QELLinkVAttribute)
        return !field->text().empty();
    return !field->asString().empty();
}

ObjID ObjectImageRecords::ClassKey(const QELLOBObj& obj)
{
    QELLOBApp* model = Model();
    const ObjType* type = obj.objType();
    const ObjClassRow* row = model && type ? model->objClass(type->asString().c_str()) : nullptr;
    return row ? ObjID(0, row->cno) : ObjID();
}

TreeImageIndexes ObjectImageRecords::Spread(int first, int count)
{
    TreeImageIndexes r;
    r.first = first;
    r.count = count;
    r.closed = r.selected = r.open = r.openSelected = first;
    // The strip's order is closed, selected, open, open selected. With first 10 and count 3,
    // closed is 10, both selected states are 11 and open is 12. For 1 image, or more than 4, the
    // first one serves all states.
    switch (count) {
    case 2: r.selected = r.openSelected = first + 1; break;
    case 3: r.selected = r.openSelected = first + 1; r.open = first + 2; break;
    case 4: r.selected = first + 1; r.open = first + 2; r.openSelected = first + 3; break;
    default: break;
    }
    return r;
}

TreeImageIndexes* ObjectImageRecords::Store(Records& records, const ObjID& key, const QImage& picture)
{
    // Add returns only the first index, so the number of images made from the strip is the growth
    // of the list.
    const int before = m_list->GetImageCount();
    const int first = m_list->Add(QPixmap::fromImage(picture), kTransparentKey);
    if (first < 0) return nullptr;
    auto record = std::make_unique<TreeImageIndexes>(Spread(first, m_list->GetImageCount() - before));
    // The record lives on the heap, so this pointer stays good after its owner moves into the map.
    TreeImageIndexes* kept = record.get();
    records[key] = std::move(record);
    return kept;
}

bool ObjectImageRecords::Redraw(TreeImageIndexes& record, const QImage& picture)
{
    const int width = m_list->GetImageSize().width();
    // A picture 48 wide in a list of 16-wide images has 3 frames; a narrower picture still counts
    // as one.
    const int frames = std::max(1, picture.width() / width);
    if (frames != record.count) {
        // Another number of images: the picture goes after the others.
        const int before = m_list->GetImageCount();
        const int first = m_list->Add(QPixmap::fromImage(picture), kTransparentKey);
        if (first < 0) return false;
        // The record is overwritten in place, so earlier pointers to it see the new indexes.
        record = Spread(first, m_list->GetImageCount() - before);
        return true;
    }
    // With the same number of images the indexes stay as they are, and tree items that hold them
    // need no update.
    for (int i = 0; i < frames; ++i)
        m_list->Replace(record.first + i, QPixmap::fromImage(picture.copy(i * width, 0, width, picture.height())));
    return true;
}

const TreeImageIndexes* ObjectImageRecords::Find(const QELLOBObj& obj, bool refresh)
{
    QELLOBApp* model = Model();
    const ObjType* type = obj.objType();
    const ObjClassRow* row = model && type ? model->objClass(type->asString().c_str()) : nullptr;
    if (!row || !m_list) return nullptr;
    const ObjID classKey(0, row->cno);
    const bool deleted = obj.isInstanceDeleted();
    Records& records = deleted ? m_deleted : m_live;
    const ObjID own = obj.objID();
    auto found = records.find(own);
    bool ownRecord = found != records.end();
    // An object with its own picture but no record yet must not take the class's record; it stays
    // without one and is drawn below.
    if (!ownRecord && !HasOwnPicture(obj, deleted)) found = records.find(classKey);
    TreeImageIndexes* record = found == records.end() ? nullptr : found->second.get();
    if (record && !refresh) return record;

    bool fromType = false;
    const QImage picture = m_source(obj, fromType);
    // When drawing fails, a refresh keeps the old record; a first request returns null.
    if (picture.isNull()) return record;
    if (!record) return Store(records, fromType ? classKey : own, picture);
    // The record found and the new picture are of the same kind, both the object's own or both the
    // class's. In the class's case the redraw changes all objects that share the record.
    if (ownRecord == !fromType) return Redraw(*record, picture) ? record : nullptr;
    if (!fromType) return Store(records, own, picture);  // the class's picture stays as it is
    // The object has no picture of its own any more: the class's is used.
    records.erase(own);
    auto shared = records.find(classKey);
    return shared != records.end() ? shared->second.get() : Store(records, classKey, picture);
}
