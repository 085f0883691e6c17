#pragma once
// A scope over a view's busy counter: the first of nested scopes shows the
// wait cursor, the end of the last one takes it away.
class CQELFormView;

class CQELBusyCursor {
public:
    explicit CQELBusyCursor(CQELFormView& view);
    explicit CQELBusyCursor(int& busyCounter);
    ~CQELBusyCursor();
    CQELBusyCursor(const CQELBusyCursor&) = delete;
    CQELBusyCursor& operator=(const CQELBusyCursor&) = delete;

private:
    int& m_counter;
};
