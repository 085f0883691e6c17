#pragma once
// One picture of the hyper view's picture cache: the picture of an icon in
// one alert state with or without the ownership mark. Entries are chained
// through next; an entry owns its successor.
#include <cstdint>
#include <memory>

struct HyperViewPictureEntry {
    uint32_t iconNumber = 0;
    int32_t alertState = 0;
    int32_t pictureIndex = -1;
    int hasOwnershipNote = 0;
    int iconFromBlob = 0;
    std::unique_ptr<HyperViewPictureEntry> next;

    ~HyperViewPictureEntry()
    {
        std::unique_ptr<HyperViewPictureEntry> rest = std::move(next);
        while (rest)
            rest = std::move(rest->next);
    }
};
