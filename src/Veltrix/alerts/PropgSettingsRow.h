#pragma once
// A row of the propagation-settings table: the five thresholds of one alert
// level (1 "Green", 2 "Yellow", 3 "Red"), bound to that level's bucket array
// (PRBA) of the table's settings object. A row of any other level selects
// no attribute: it binds to nothing and makes nothing.
#include "QELCtrlRow.h"
#include "RPQELLOBObj.h"
#include "UiDefs.h"

class PropgSettingsTable;

class PropgSettingsRow : public QELCtrlRow {
public:
    enum : int { LEVEL_GREEN = 1, LEVEL_YELLOW = 2, LEVEL_RED = 3 };
    enum : unsigned { CELL_CRITICAL = 0, CELL_HIGH = 1, CELL_MEDIUM = 2, CELL_LOW = 3, CELL_IGNORE = 4, CELLS = 5 };

    explicit PropgSettingsRow(PropgSettingsTable& table);
    ~PropgSettingsRow() override;

    BOOL SetLevel(int level);
    int GetLevel() const { return m_level; }
    // The id of the settings attribute of the row's level; 0xFFFFFFFF for another level.
    uint32_t LevelAttrId() const;
    QELLOBObj* GetBucketArray() const { return m_bucket.get(); }

    // Binds the five cells to the bucket array's thresholds (the id is not used).
    int Bind(QELAttributeContainer* object, unsigned long attributeId) override;
    int Reset() override;
    int Apply() override;

private:
    PropgSettingsTable& Table() const;

    RPQELLOBObj m_bucket;
    int m_level = 0;
};
