/*
 * Draws the object pictures in code and registers the drawing functions under bitmap ids.
 * InstallObjectImages does the registering, once per process, and then names ImageResources as the
 * source for program bitmaps. State overlays, the default object and the class tiles start from a
 * canvas filled with a key colour, which stands for the transparent parts; the hatching pattern
 * fills its whole cell. Class tiles come from one table, which also feeds ClassPictureIds, so a
 * new row there reaches both.
 */
#include "ObjectImages.h"

#include <QPainter>
#include <QPolygon>
#include <cstring>
#include <mutex>

#include "ImageResources.h"
#include "QELGUIImage.h"
#include "ResourceIds.h"

namespace {

// The coordinates below are written out for a 45-pixel cell, with 44 as the last visible row and
// column; a change of size means reworking them.
constexpr int kSize = 45;
// No picture may use this colour for something that should be seen, since it is the part that is
// cut out.
const QColor kKey(255, 0, 255);
const QColor kOutline(20, 20, 20);
const QColor kYellow(250, 205, 20);
const QColor kRed(225, 30, 30);

// Keyed pictures are drawn without antialiasing: a blended edge would
// leave a pink fringe where the key is cut out.
QImage Canvas()
{
    // RGB32 stores no usable alpha, so the key colour alone marks what is transparent.
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(kKey);
    return image;
}

// An alert triangle with an exclamation mark in the top right corner.
void DrawAlert(QPainter& p, const QColor& fill)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(fill);
    p.drawPolygon(QPolygon({QPoint(35, 1), QPoint(44, 18), QPoint(26, 18)}));
    // With a pen, drawRect would grow each rectangle by a pixel; without one the bar and the dot
    // are exactly 2 pixels wide, next to the triangle's axis at x = 35.
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawRect(34, 6, 2, 7);
    p.drawRect(34, 15, 2, 2);
}

// A person (head and shoulders): the owner of the object. It stands in the
// corner, or left of an alert triangle beside it.
void DrawOwner(QPainter& p, int left)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(60, 110, 200));
    // With its outline the body covers left to left + 14: from 30 it ends at 44, the last column,
    // and from 10 it ends at 24, clear of the triangle that starts at 26.
    p.drawRoundedRect(left, 10, 14, 8, 3, 3);
    p.setBrush(QColor(245, 205, 170));
    p.drawEllipse(left + 3, 1, 8, 8);
}

// A null alert means no triangle, which is why the colour comes as a pointer. The owner's place
// depends on it, so that both marks fit side by side in one picture.
QImage Overlay(const QColor* alert, bool owned)
{
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (alert) DrawAlert(p, *alert);
    if (owned) DrawOwner(p, alert ? 10 : 30);
    return image;
}

// The pattern: light diagonal hatching over the whole cell.
QImage Pattern()
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    // A fill of its own in place of Canvas leaves no key colour, so no part of the pattern is cut
    // out.
    image.fill(QColor(245, 245, 245));
    QPainter p(&image);
    p.setPen(QColor(210, 210, 215));
    // Each line climbs from the bottom edge at d to the top edge at d + 45. Starting at -45 is
    // what hatches the upper left half; from 0 alone, only the half below the main diagonal would
    // be covered.
    for (int d = -kSize; d < kSize; d += 6) p.drawLine(d, kSize, d + kSize, 0);
    return image;
}

// The default object: a grey cabinet with a question mark.
QImage DefaultObject()
{
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(195, 200, 210));
    p.drawRect(9, 6, 26, 34);
    p.setBrush(QColor(150, 158, 172));
    // The darker strip ends at y = 40 like the cabinet itself, and the text rectangle below stops
    // at 36, so the question mark is centred in the part above the strip.
    p.drawRect(9, 36, 26, 4);
    p.setPen(QColor(60, 70, 90));
    QFont font = p.font();
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(9, 6, 26, 30), Qt::AlignCenter, "?");
    return image;
}

// The pictures of the sample model's classes: a tile in the colour of the
// class's family with a short mark; the deleted picture is the same tile in
// grey, crossed out. The model names them by "#id" in its icon attributes.
struct ClassPicture {
    // Both numbers share one id space, so no row's id may lie 100 above another's: 401 takes 501
    // as well.
    unsigned int id;  // the deleted picture is id + 100
    const char* mark;
    QColor colour;
};
// The registered drawing functions keep references to these rows, so the table must have static
// storage.
const ClassPicture kClassPictures[] = {
    {401, "LOB", QColor(70, 110, 190)},  {402, "LOB", QColor(40, 140, 170)}, {403, "ENT", QColor(90, 90, 150)},
    {404, "MVS", QColor(30, 90, 160)},   {405, "AS", QColor(60, 130, 200)},  {406, "CAT", QColor(120, 90, 40)},
    {407, "DSN", QColor(160, 120, 50)},  {408, "VOL", QColor(140, 100, 60)}, {409, "PLX", QColor(20, 120, 90)},
    {410, "CICS", QColor(30, 150, 110)}, {411, "TRN", QColor(60, 170, 130)}, {412, "FIL", QColor(90, 150, 120)},
    {413, "SET", QColor(130, 60, 150)},  {414, "CYC", QColor(150, 80, 170)}, {415, "JOB", QColor(170, 100, 190)},
    {416, "CJ", QColor(160, 110, 180)},  {417, "UNX", QColor(80, 80, 80)},   {418, "WIN", QColor(40, 110, 200)},
    {419, "DG", QColor(110, 110, 60)},   {420, "VV", QColor(120, 120, 70)},  {421, "PX", QColor(130, 130, 80)},
    {422, "SD", QColor(140, 140, 90)},   {423, "NET", QColor(30, 120, 140)}, {424, "SEG", QColor(50, 140, 160)},
    {425, "HST", QColor(70, 150, 170)},  {426, "SMS", QColor(150, 60, 60)},  {427, "PC", QColor(170, 80, 80)},
    {428, "DB2", QColor(70, 100, 170)},  {429, "CPX", QColor(20, 70, 130)},  {430, "PKG", QColor(160, 70, 70)},
    {431, "FLD", QColor(180, 90, 90)},   {432, "MCH", QColor(50, 60, 120)},  {433, "LP", QColor(70, 100, 160)},
    {434, "PM", QColor(150, 110, 30)},   {435, "MR", QColor(170, 130, 50)},  {436, "NOD", QColor(60, 120, 110)},
    {701, "LU", QColor(40, 130, 150)},   {702, "DBC", QColor(80, 90, 160)},  {703, "TAP", QColor(130, 90, 50)},
    {704, "IMS", QColor(40, 160, 90)},   {705, "IDM", QColor(50, 110, 90)},   {706, "DSK", QColor(120, 90, 70)},
    {707, "DRV", QColor(110, 100, 80)},  {708, "TSK", QColor(90, 90, 170)},  {709, "FSR", QColor(100, 130, 150)},
    {710, "JTC", QColor(150, 90, 130)},  {711, "MAP", QColor(40, 120, 130)}, {712, "AGR", QColor(30, 130, 100)},
    {713, "CF", QColor(50, 140, 100)},  {714, "CMS", QColor(20, 140, 120)}, {717, "PRD", QColor(90, 110, 60)},
    {718, "ROD", QColor(100, 60, 120)},  {719, "RST", QColor(120, 70, 140)}, {720, "NN", QColor(40, 100, 120)},
    {721, "SC", QColor(160, 70, 70)},    {722, "SMD", QColor(140, 50, 60)},   {723, "FS", QColor(90, 90, 90)},
    {724, "PD", QColor(100, 100, 70)},   {725, "PT", QColor(110, 110, 80)},  {726, "VFS", QColor(130, 120, 60)},
    {727, "LV", QColor(100, 120, 60)},   {728, "VVM", QColor(120, 100, 50)}, {729, "VMD", QColor(110, 90, 40)},
    {451, "OS", QColor(40, 80, 140)},    {452, "BO", QColor(110, 80, 170)},
};

QImage ClassTile(const ClassPicture& c, bool deleted)
{
    QImage image = Canvas();
    // The Antialiasing hint covers shapes and not text. Smoothed letters do no harm here, as they
    // are centred on the filled tile and blend with its colour, away from the key.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor fill = deleted ? QColor(170, 170, 170) : c.colour;
    p.setPen(QPen(kOutline, 1));
    p.setBrush(fill);
    p.drawRoundedRect(4, 7, 36, 31, 5, 5);
    p.setPen(deleted ? QColor(90, 90, 90) : QColor(Qt::white));
    QFont font = p.font();
    // A mark of four letters, such as CICS, gets the smaller font to fit the 36-pixel tile.
    font.setPixelSize(std::strlen(c.mark) > 3 ? 10 : 12);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(4, 7, 36, 31), Qt::AlignCenter, c.mark);
    // Drawn last so that the cross lies over the mark; its ends stay inside the tile, so even the
    // 3-pixel pen does not reach the canvas around it.
    if (deleted) {
        p.setPen(QPen(QColor(200, 30, 30), 3));
        p.drawLine(8, 11, 36, 34);
        p.drawLine(36, 11, 8, 34);
    }
    return image;
}

// Answers an id from whatever is registered with ImageResources; its address is handed over at the
// end of InstallObjectImages.
QImage ProgramBitmap(unsigned int id) { return ImageResources::LoadBitmapImage(id); }

}  // namespace

// Each row gives its normal id followed by the deleted one, as in 401, 501, 402, 502. The list is
// read from the table and does not need InstallObjectImages to have run.
std::vector<unsigned> ClassPictureIds()
{
    std::vector<unsigned> ids;
    for (const ClassPicture& c : kClassPictures) ids.insert(ids.end(), {c.id, c.id + 100});
    return ids;
}

void InstallObjectImages()
{
    static std::once_flag once;
    // Repeated calls do nothing, and a call made from another thread meanwhile waits until the
    // first has finished registering.
    std::call_once(once, [] {
        ImageResources::AddBitmap(IDB_STATE_PATTERN, &Pattern);
        // The colours live at namespace scope, so their addresses stay good however late the
        // function is called.
        ImageResources::AddBitmap(IDB_STATE_YELLOW, [] { return Overlay(&kYellow, false); });
        ImageResources::AddBitmap(IDB_STATE_RED, [] { return Overlay(&kRed, false); });
        ImageResources::AddBitmap(IDB_STATE_OWNED, [] { return Overlay(nullptr, true); });
        ImageResources::AddBitmap(IDB_STATE_YELLOW_OWNED, [] { return Overlay(&kYellow, true); });
        ImageResources::AddBitmap(IDB_STATE_RED_OWNED, [] { return Overlay(&kRed, true); });
        ImageResources::AddBitmap(IDB_DEFAULT_OBJECT, &DefaultObject);
        for (const ClassPicture& c : kClassPictures) {
            // c refers to the table row itself, so the captured reference outlives the loop; a
            // loop variable taken by value would leave it dangling.
            ImageResources::AddBitmap(c.id, [&c] { return ClassTile(c, false); });
            ImageResources::AddBitmap(c.id + 100, [&c] { return ClassTile(c, true); });
        }
        // Comes last, so that the ids above are registered before program bitmaps can be asked for
        // through this function.
        QELSetProgramBitmaps(&ProgramBitmap);
    });
}
