#pragma once
// The pictures of a LOB tree's objects in its normal image list. Each
// picture is added to the list once and described by a TreeImageIndexes
// record: a class's picture is shared by every object of the class that
// has none of its own (kept under the class key, object number 0 and the
// class number), an object's own picture is kept under its ObjID. Objects
// whose instance is deleted have records of their own, so that they show
// the class's "deleted" picture.
//
// Refreshing an object's picture replaces the images of its record in
// place; an object that now has a picture of its own gets a record of its
// own, so that a change of one object never replaces the picture of its
// class.
//
// GUI thread, with the model lock held by the caller.
#include <QImage>
#include <functional>
#include <memory>
#include <unordered_map>

#include "ObjID.h"
#include "TreeImageIndexes.h"

class CImageList;
class QELLOBObj;

class ObjectImageRecords {
public:
    // The large picture of an object (null when it has none); fromType:
    // the picture is the class's. By default the control library's.
    using PictureSource = std::function<QImage(const QELLOBObj& obj, bool& fromType)>;

    explicit ObjectImageRecords(PictureSource source = {});
    ~ObjectImageRecords();
    ObjectImageRecords(const ObjectImageRecords&) = delete;
    ObjectImageRecords& operator=(const ObjectImageRecords&) = delete;

    void SetImageList(CImageList* list) { m_list = list; }

    // The record of the object's picture (made and added to the list when
    // missing); with refresh, its picture is read again first. Null when
    // the meta data has no class for the object, without an image list, or
    // when there is no picture.
    const TreeImageIndexes* Find(const QELLOBObj& obj, bool refresh);
    // The class key of an object's class; the null ObjID without a class.
    static ObjID ClassKey(const QELLOBObj& obj);
    // Records kept (live and deleted).
    size_t Count() const { return m_live.size() + m_deleted.size(); }
    void Clear();

    // Spreads count images from first over the four states.
    static TreeImageIndexes Spread(int first, int count);

private:
    using Records = std::unordered_map<ObjID, std::unique_ptr<TreeImageIndexes>>;
    TreeImageIndexes* Store(Records& records, const ObjID& key, const QImage& picture);
    // The object names a picture of its own (for its instance state).
    bool HasOwnPicture(const QELLOBObj& obj, bool deleted);
    bool Redraw(TreeImageIndexes& record, const QImage& picture);

    PictureSource m_source;
    CImageList* m_list = nullptr;
    Records m_live;
    Records m_deleted;
    uint32_t m_pictureAttrs[2] = {0, 0};  // "LargeIconName", "LargeDeletedIconName"
};
