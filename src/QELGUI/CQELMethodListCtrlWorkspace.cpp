// Saving and restoring the layout of a method-result list: the streams
// "CQELMethodListCtrlFont" and "CQELMethodListCtrlColumns" of a workspace
// storage, and the same layout from registry values.
//
// Every word is 32-bit little-endian; a text is its length (characters + 1)
// followed by the characters and a zero. A stream is read whole before
// anything of it is applied: one whose lengths or counts do not fit the
// bytes left or the limits below changes nothing.
#include <QTableView>

#include "CQELMethodListCtrl.h"
#include "IStorage.h"
#include "QELListCtrlSortData.h"
#include "QELRegKey.h"
#include "StreamIO.h"
#include "subStream.h"

namespace {

// Limits of what a stored layout may hold.
constexpr uint32_t kMaxFaceNameText = 1024;
constexpr uint32_t kMaxListText = 64 * 1024;
// A stream naming more columns than this is refused whole, while a count from the registry is cut
// down to the limit.
constexpr uint32_t kMaxColumns = 4096;
constexpr int kMaxColumnWidth = 32767;

struct FontRecord {
    LogFont font;
    COLORREF text = 0;
    COLORREF bk = 0;
};

// The fields stand in stream order. Each string is a comma-separated list of numbers; entries at
// the same place in the three key lists describe one sort key together.
struct ColumnsRecord {
    uint32_t count = 0;
    std::string positions;
    std::string widths;
    uint32_t keyCount = 0;
    std::string keyColumns;
    std::string keyResultColumns;
    std::string keyDirections;
};

bool readFont(IStream* s, FontRecord& r)
{
    // The thirteen font words come in the order StoreWorkspace writes them, so the two sequences
    // must change together.
    int32_t w[13];
    for (int32_t& v : w)
        if (!readStreamInt32(s, v))
            return false;
    LogFont& lf = r.font;
    lf.lfHeight = w[0];
    lf.lfWidth = w[1];
    lf.lfEscapement = w[2];
    lf.lfOrientation = w[3];
    lf.lfWeight = w[4];
    // These fields are stored as full words and the cast keeps the low byte: a word of 400 would
    // become 144.
    lf.lfItalic = static_cast<uint8_t>(w[5]);
    lf.lfUnderline = static_cast<uint8_t>(w[6]);
    lf.lfStrikeOut = static_cast<uint8_t>(w[7]);
    lf.lfCharSet = static_cast<uint8_t>(w[8]);
    lf.lfOutPrecision = static_cast<uint8_t>(w[9]);
    lf.lfClipPrecision = static_cast<uint8_t>(w[10]);
    lf.lfQuality = static_cast<uint8_t>(w[11]);
    lf.lfPitchAndFamily = static_cast<uint8_t>(w[12]);
    std::string face;
    if (!readStreamText(s, face, kMaxFaceNameText))
        return false;
    lf.setFaceName(face);
    uint32_t text = 0, bk = 0;
    // The font in r is already filled when this read fails, so a caller must ignore r unless the
    // answer is true.
    if (!readStreamUInt32(s, text) || !readStreamUInt32(s, bk))
        return false;
    r.text = text;
    r.bk = bk;
    return true;
}

bool readColumns(IStream* s, ColumnsRecord& r)
{
    // The && chain reads the fields strictly in stream order and stops at the first failure. Each
    // count is checked against its limit before the texts after it are read.
    return readStreamUInt32(s, r.count) && r.count <= kMaxColumns &&
           readStreamText(s, r.positions, kMaxListText) && readStreamText(s, r.widths, kMaxListText) &&
           readStreamUInt32(s, r.keyCount) && r.keyCount <= CQELMethodListCtrl::kMaxSortKeys &&
           readStreamText(s, r.keyColumns, kMaxListText) && readStreamText(s, r.keyResultColumns, kMaxListText) &&
           readStreamText(s, r.keyDirections, kMaxListText);
}

// Releases the stream when the enclosing block ends. The holder takes over the caller's reference,
// so a copy of it would release the same stream twice.
struct StreamHolder {
    IStream* s;
    ~StreamHolder()
    {
        if (s)
            s->Release();
    }
};

} // namespace

LogFont CQELMethodListCtrl::GetLogFont() const
{
    // The kept LogFont is answered only while it still converts to the font the list shows. This
    // preserves fields a QFont may not carry; once the font has been changed another way, the
    // values are derived from the current font instead.
    if (m_hasLogFont && m_logFont.toQFont() == GetListFont())
        return m_logFont;
    return LogFont::fromQFont(GetListFont());
}

void CQELMethodListCtrl::SetLogFont(const LogFont& lf)
{
    // The exact values are kept beside the QFont made from them, because GetLogFont needs both to
    // tell whether they still match.
    m_logFont = lf;
    m_hasLogFont = true;
    SetListFont(lf.toQFont());
}

// A null colour pointer leaves that colour as it is; the registry restore relies on this for
// colours that were not stored.
void CQELMethodListCtrl::applyFontAndColours(const LogFont& lf, const COLORREF* text, const COLORREF* bk)
{
    if (text)
        SetTextColor(*text);
    if (bk)
        SetBkColor(*bk);
    SetLogFont(lf);
}

int CQELMethodListCtrl::StoreWorkspace(IStorage* storage)
{
    // When no stream is obtained its part is skipped and the other is still tried; the method
    // answers 1 either way.
    if (IStream* s = subStream(storage, kFontStreamName, 1)) {
        StreamHolder hold{s};
        s->Seek(0, STREAM_SEEK_SET, nullptr);
        if (GetView()) {
            const LogFont lf = GetLogFont();
            const int32_t words[13] = {lf.lfHeight,      lf.lfWidth,        lf.lfEscapement,      lf.lfOrientation,
                                       lf.lfWeight,      lf.lfItalic,       lf.lfUnderline,       lf.lfStrikeOut,
                                       lf.lfCharSet,     lf.lfOutPrecision, lf.lfClipPrecision,   lf.lfQuality,
                                       lf.lfPitchAndFamily};
            for (int32_t w : words)
                writeStreamInt32(s, w);
            writeStreamText(s, lf.lfFaceName);
            writeStreamUInt32(s, GetTextColor());
            writeStreamUInt32(s, GetBkColor());
        }
        s->Commit(STGC_OVERWRITE);
    }
    if (IStream* s = subStream(storage, kColumnsStreamName, 1)) {
        StreamHolder hold{s};
        s->Seek(0, STREAM_SEEK_SET, nullptr);
        std::vector<int> order;
        const int n = GetColumnOrderArray(order);
        QELString positions, widths;
        int leftOut = 0;
        for (int i = 0; i < n; ++i) {
            const ColDesc* d = GetColDesc(i);
            // Hidden columns go into neither list and are taken off the count written below: 5
            // columns with 1 hidden store a count of 4.
            if (d && d->hidden) {
                ++leftOut;
                continue;
            }
            if (i > 0) {
                positions << ',';
                widths << ',';
            }
            positions << order[static_cast<size_t>(i)];
            widths << GetColumnWidth(i);
        }
        writeStreamInt32(s, n - leftOut);
        writeStreamText(s, positions);
        writeStreamText(s, widths);
        QELString cols, rsCols, dirs;
        const unsigned keys = m_sorter->numSortKeys();
        for (unsigned i = 0; i < keys; ++i) {
            const QELMethodResultRowSet::SortKey* k = m_sorter->sortKey(i);
            if (!k)
                continue;
            if (i > 0) {
                cols << ',';
                rsCols << ',';
                dirs << ',';
            }
            // The two column numbers come from the key's data object and the direction from the
            // key itself, which keeps the three lists in step.
            if (const auto* data = static_cast<const QELListCtrlSortData*>(k->data)) {
                cols << data->col();
                rsCols << data->resultSetCol();
                dirs << static_cast<int>(k->direction);
            }
        }
        writeStreamUInt32(s, keys);
        writeStreamText(s, cols);
        writeStreamText(s, rsCols);
        writeStreamText(s, dirs);
        s->Commit(STGC_OVERWRITE);
    }
    return 1;
}

int CQELMethodListCtrl::RestoreWorkspace(IStorage* storage)
{
    if (IStream* s = subStream(storage, kFontStreamName, 0)) {
        StreamHolder hold{s};
        FontRecord r;
        if (readFont(s, r))
            applyFontAndColours(r.font, &r.text, &r.bk);
    }
    // Font and colours are restored by now; the column part is skipped here because a stored
    // layout is counted without the hidden columns.
    if (m_showHidden)
        return 1;
    if (IStream* s = subStream(storage, kColumnsStreamName, 0)) {
        StreamHolder hold{s};
        ColumnsRecord r;
        if (readColumns(s, r)) {
            const std::vector<int> order = SplitNumbers(r.positions, r.count);
            // An order is usable only as a whole, so a list with too few numbers leaves the
            // present order alone.
            if (order.size() == r.count)
                SetColumnOrder(order);
            const std::vector<int> widths = SplitNumbers(r.widths, r.count);
            // Widths are taken one by one: given 80, -1 and 40000, column 0 gets 80, column 1
            // keeps its width and column 2 gets 32767.
            for (size_t i = 0; i < widths.size(); ++i)
                if (widths[i] >= 0)
                    SetColumnWidth(static_cast<int>(i), std::min(widths[i], kMaxColumnWidth));
            if (!widths.empty())
                KeepColumnWidths();  // the user's widths: not fitted to the rows
            QELString c(r.keyColumns), rc(r.keyResultColumns), d(r.keyDirections);
            CreateSortKeysFromStrings(r.keyCount, c, rc, d);
        }
    }
    return 1;
}

// Unlike a stream, the registry form is applied value by value: whatever is missing falls back to
// a default or leaves that part of the list as it is.
int CQELMethodListCtrl::RestoreWorkspace(QELRegKey& key, long)
{
    QELRegKey font(key, "Font");
    if (font.isValid()) {
        LogFont lf;
        // Reads a number into a field of whatever integer type, cast to that type; a missing value
        // leaves what the new LogFont started with.
        auto word = [&font](const char* name, auto& member) {
            unsigned long v = 0;
            if (font.GetValue(name, v))
                member = static_cast<std::remove_reference_t<decltype(member)>>(v);
        };
        word("Height", lf.lfHeight);
        word("Width", lf.lfWidth);
        word("Escapement", lf.lfEscapement);
        word("Orientation", lf.lfOrientation);
        word("Weight", lf.lfWeight);
        word("Italic", lf.lfItalic);
        word("Underline", lf.lfUnderline);
        word("StrikeOut", lf.lfStrikeOut);
        word("CharSet", lf.lfCharSet);
        word("OutPrecision", lf.lfOutPrecision);
        word("ClipPrecision", lf.lfClipPrecision);
        word("Quality", lf.lfQuality);
        word("PitchAndFamily", lf.lfPitchAndFamily);
        QELString face;
        if (font.GetValue("FaceName", face))
            lf.setFaceName(face);
        unsigned long text = 0, bk = 0;
        const bool hasText = font.GetValue("TextColor", text);
        const bool hasBk = font.GetValue("BkColor", bk);
        const COLORREF t = static_cast<COLORREF>(text), b = static_cast<COLORREF>(bk);
        applyFontAndColours(lf, hasText ? &t : nullptr, hasBk ? &b : nullptr);
    }
    QELRegKey columns(key, "Columns");
    if (!columns.isValid() || m_showHidden)
        return 1;
    // The header's count serves when no NumColumns is stored. A stored count of 5000 is cut to
    // 4096 rather than refused.
    unsigned long n = static_cast<unsigned long>(GetHeaderItemCount());
    columns.GetValue("NumColumns", n);
    n = std::min<unsigned long>(n, kMaxColumns);
    QELString positions, widths;
    if (columns.GetValue("Positions", positions)) {
        const std::vector<int> order = SplitNumbers(positions, n);
        if (order.size() == n)
            SetColumnOrder(order);
    }
    if (columns.GetValue("Widths", widths)) {
        const std::vector<int> w = SplitNumbers(widths, n);
        for (size_t i = 0; i < w.size(); ++i)
            if (w[i] >= 0)
                SetColumnWidth(static_cast<int>(i), std::min(w[i], kMaxColumnWidth));
        if (!w.empty())
            KeepColumnWidths();
    }
    unsigned long keys = 0;
    columns.GetValue("NumSortColumns", keys);
    QELString c, rc, d;
    const bool all = columns.GetValue("SortColumns", c) & columns.GetValue("SortResultSetColumns", rc) &
                     columns.GetValue("SortDirections", d);
    // Sort keys count only as a full set within the limit. Otherwise the count drops to 0 and the
    // call below still runs, while the order and widths set above stay applied. A stream with too
    // many keys is refused whole instead.
    if (!all || keys > kMaxSortKeys)
        keys = 0;
    CreateSortKeysFromStrings(static_cast<unsigned>(keys), c, rc, d);
    return 1;
}
