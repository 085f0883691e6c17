#pragma once
// The pictures of the hyper view's nodes in the tree browser's picture
// list: one picture per icon, alert state and ownership mark, appended the
// first time an item needs it, so that items alike share an index.
#include <cstdint>
#include <memory>

#include "HyperViewPictureEntry.h"

class CHyperViewDataItem;
class QImage;
class TreeBrowser;

class HyperViewPictureCache {
public:
    explicit HyperViewPictureCache(TreeBrowser* control) : m_control(control) {}

    // The two fixed pictures (bitmap resources), each added once at the
    // list's next index: 0, or -1 when the slot is taken already.
    int AddFirstFixedPicture(unsigned int bitmapId);
    int AddSecondFixedPicture(unsigned int bitmapId);
    // Gives the item its picture's index: 1 when an entry was there, 0 when
    // a new picture was appended (always with force), -1 for an item that
    // is null, not valid or without icon.
    int GetPicture(CHyperViewDataItem* item, bool force);

    int32_t lastPictureIndex() const { return m_lastPictureIndex; }
    int32_t firstFixedPicture() const { return m_firstFixedPicture; }
    int32_t secondFixedPicture() const { return m_secondFixedPicture; }
    int EntryCount() const;

private:
    int AddFixed(int32_t& slot, unsigned int bitmapId);
    void Append(const QImage& picture);
    void LoadPicture(const HyperViewPictureEntry& entry);

    int32_t m_lastPictureIndex = -1;
    int32_t m_firstFixedPicture = -1;
    int32_t m_secondFixedPicture = -1;
    std::unique_ptr<HyperViewPictureEntry> m_firstEntry;
    HyperViewPictureEntry* m_lastEntry = nullptr;
    TreeBrowser* m_control;
};
