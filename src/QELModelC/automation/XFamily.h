#pragma once
// Which interfaces a table or row object answers besides its own: Plain
// (ITableX or IRowX, and ICollectionX), ErrorInfo (those and
// ISupportErrorInfo and IConnectionPointContainer) or IsA (only
// ISupportErrorInfo and IConnectionPointContainer).
enum class XFamily { Plain, ErrorInfo, IsA };
