#pragma once
// The four name arrays of one enabler worker (vectors of BSTR, lower bound
// 0), built once when the worker starts and handed to the reformatter with
// every record of their kind.
#include "EnqueuerRecordLayout.h"
#include "SafeArray.h"

class EnqueuerNameArrays {
public:
    EnqueuerNameArrays() = default;
    ~EnqueuerNameArrays();
    EnqueuerNameArrays(const EnqueuerNameArrays&) = delete;
    EnqueuerNameArrays& operator=(const EnqueuerNameArrays&) = delete;

    // Builds heartbeat, threshold, all-event and generic names, in this
    // order; E_OUTOFMEMORY (or the failure of opening an array) when one
    // cannot be made.
    HRESULT Build();

    SAFEARRAY* Heartbeat() const { return m_heartbeat; }
    SAFEARRAY* Threshold() const { return m_threshold; }
    SAFEARRAY* AllEvent() const { return m_allEvent; }
    SAFEARRAY* Generic() const { return m_generic; }

    // A vector of BSTR holding the given names.
    static HRESULT MakeNames(const char* const* names, size_t count, SAFEARRAY** out);
    static HRESULT MakeNames(const EnqueuerLayout& layout, SAFEARRAY** out);

private:
    SAFEARRAY* m_heartbeat = nullptr;
    SAFEARRAY* m_threshold = nullptr;
    SAFEARRAY* m_allEvent = nullptr;
    SAFEARRAY* m_generic = nullptr;
};
