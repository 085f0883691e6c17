#pragma once
// The streams that the console's view bases write into a view's workspace
// storage, and the placing of a restored view's frame. Integers are 32-bit
// little-endian; texts are a 32-bit length counting the terminating NUL,
// then the text and its NUL.
#include <array>
#include <cstdint>

#include "QELString.h"

class CFrameWnd;
class CView;
class IStorage;
class IStream;

namespace ViewWorkspace {

// The named stream of the storage, made when missing and emptied; null
// when it cannot be had. The caller releases it.
IStream* OpenForWriting(IStorage* storage, const char* name);
// The named stream opened for reading only (never made); null when missing.
IStream* OpenForReading(IStorage* storage, const char* name);
// Commits and releases a stream; null is nothing.
void CommitAndRelease(IStream* stream);
void Release(IStream* stream);

// The view's template's type identifier (document string 5).
QELString DocType(CView* view);
// The title of the view's document ("" without one).
QELString DocumentTitle(CView* view);
void SetDocumentTitle(CView* view, const QELString& title);

using Position = std::array<int32_t, 6>;
// Left, top, width, height of the frame in its parent's client area,
// minimised and maximised flags.
Position PositionOf(CFrameWnd* frame);
bool WritePosition(IStream* stream, const Position& position);
bool ReadPosition(IStream* stream, Position& position);
// Minimised, maximised, or moved: to the saved place when saved positions
// are used and it has a size, else to the saved place scaled by the main
// frame's factors, or by the application's screen factors (a method view's
// settings), each product truncated toward zero.
enum class ScaleBy { MainFrame, Screen };
void PlaceFrame(CFrameWnd* frame, const Position& position, ScaleBy factors = ScaleBy::MainFrame);

// The longest text a view stream holds.
constexpr uint32_t kMaxTextLength = 65536;

}  // namespace ViewWorkspace
