/*
 * Hands out indexes into the tree browser's picture list and fills that list in step. The index is
 * counted here in m_lastPictureIndex and not read back from the control, so each number taken must
 * be followed by exactly one Append, in the same order. GetPicture searches a chain of entries for
 * an equal picture before it makes a new one; the two fixed pictures draw from the same counter
 * but have no entry.
 */
#include "HyperViewPictureCache.h"

#include <QImage>
#include <exception>

#include "CHyperViewDataItem.h"
#include "ImageResources.h"
#include "QELGUIImage.h"
#include "QELLog.h"
#include "TreeBrowser.h"

namespace {

// The picture an icon names, with its state overlay, 45 pixels square; the
// default picture when it cannot be had, and a blank one when that cannot
// either. Nothing is thrown: a build or a live update goes on.
QImage MakePicture(uint32_t iconNumber, int iconFromBlob, int32_t alertState, int hasOwnershipNote)
{
    // Icon 12 is asked for as "12" when it comes from a blob and as "#12" otherwise.
    const QELString name = (iconFromBlob ? "" : "#") + std::to_string(iconNumber);
    std::unique_ptr<QImage> bitmap;
    for (const QELString& tried : {name, QELString("#311")}) {
        try {
            bitmap.reset(ResourceIDToBitmap(tried));
        } catch (const std::exception& e) {
            QELLog::Write(2, "Veltrix", __LINE__, "Hyper view: no picture " + tried + ": " + e.what());
        }
        if (bitmap && !bitmap->isNull())
            break;
        if (!bitmap)
            QELLog::Write(2, "Veltrix", __LINE__, "Hyper view: no picture " + tried);
        // A picture that was loaded but is empty is dropped too, so after the loop a non-null
        // pointer means a usable picture.
        bitmap.reset();
    }
    if (!bitmap) {
        QImage blank(kQELImageSize, kQELImageSize, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
    // A negative alert state is passed as 0, because the cast to unsigned would turn it into a
    // huge number.
    CvtBitmapToDisplayFormat(bitmap.get(), static_cast<unsigned long>(alertState < 0 ? 0 : alertState),
                             hasOwnershipNote != 0, 0xFF00FF, 0xFFFFFF, true, kQELImageSize, kQELImageSize);
    return *bitmap;
}

}  // namespace

int HyperViewPictureCache::AddFirstFixedPicture(unsigned int bitmapId) { return AddFixed(m_firstFixedPicture, bitmapId); }

int HyperViewPictureCache::AddSecondFixedPicture(unsigned int bitmapId) { return AddFixed(m_secondFixedPicture, bitmapId); }

int HyperViewPictureCache::AddFixed(int32_t& slot, unsigned int bitmapId)
{
    // -1 marks a free slot. A second call returns before a number is taken, so the count stays in
    // step with the list.
    if (slot != -1)
        return -1;
    slot = ++m_lastPictureIndex;
    QImage picture = ImageResources::LoadBitmapImage(bitmapId);
    // The number is already taken, so a white picture fills its place. Without it, later pictures
    // would sit one position before their index.
    if (picture.isNull()) {
        QELLog::Write(2, "Veltrix", __LINE__, "Hyper view: no bitmap " + std::to_string(bitmapId));
        picture = QImage(kQELImageSize, kQELImageSize, QImage::Format_RGB32);
        picture.fill(Qt::white);
    }
    Append(picture);
    return 0;
}

void HyperViewPictureCache::Append(const QImage& picture)
{
    // Without a control the pictures are dropped, but the indexes are still counted.
    if (m_control)
        m_control->AddImage(picture);
}

void HyperViewPictureCache::LoadPicture(const HyperViewPictureEntry& entry)
{
    Append(MakePicture(entry.iconNumber, entry.iconFromBlob, entry.alertState, entry.hasOwnershipNote));
}

int HyperViewPictureCache::GetPicture(CHyperViewDataItem* item, bool force)
{
    if (!item || !item->valid() || item->iconNumber() == 0)
        return -1;
    HyperViewPictureEntry* found = nullptr;
    // With force the search is skipped and a new entry is made even if an equal one exists.
    if (!force)
        for (HyperViewPictureEntry* e = m_firstEntry.get(); e; e = e->next.get())
            if (e->iconNumber == item->iconNumber() && e->iconFromBlob == item->iconFromBlob() &&
                e->alertState == item->alertState() && e->hasOwnershipNote == item->hasOwnershipNote()) {
                found = e;
                break;
            }
    if (found) {
        item->SetPictureIndex(found->pictureIndex);
        return 1;
    }
    auto entry = std::make_unique<HyperViewPictureEntry>();
    entry->iconNumber = item->iconNumber();
    entry->iconFromBlob = item->iconFromBlob();
    entry->alertState = item->alertState();
    entry->hasOwnershipNote = item->hasOwnershipNote();
    entry->pictureIndex = ++m_lastPictureIndex;
    // The move below empties entry, so the plain pointer is kept for the tail and for the rest of
    // the method. The predecessor, or m_firstEntry for the first one, owns the entry.
    HyperViewPictureEntry* raw = entry.get();
    if (m_lastEntry)
        m_lastEntry->next = std::move(entry);
    else
        m_firstEntry = std::move(entry);
    m_lastEntry = raw;
    LoadPicture(*raw);
    item->SetPictureIndex(raw->pictureIndex);
    return 0;
}

int HyperViewPictureCache::EntryCount() const
{
    // Forced duplicates are counted, the fixed pictures are not.
    int n = 0;
    for (const HyperViewPictureEntry* e = m_firstEntry.get(); e; e = e->next.get())
        ++n;
    return n;
}
