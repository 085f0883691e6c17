/*
 * Turns the fixed record layouts into BSTR vectors and owns them for the object's lifetime. Build
 * sends the heartbeat, threshold and generic layouts through the overload that collects the slot
 * names, while the all-event names go straight to the one that fills the array. Element i keeps
 * the position of slot i.
 */
#include "EnqueuerNameArrays.h"

#include <vector>

#include "Bstr.h"

EnqueuerNameArrays::~EnqueuerNameArrays()
{
    for (SAFEARRAY* a : {m_heartbeat, m_threshold, m_allEvent, m_generic})
        SafeArrayDestroy(a);
}

HRESULT EnqueuerNameArrays::MakeNames(const char* const* names, size_t count, SAFEARRAY** out)
{
    *out = SafeArrayCreateVector(VT_BSTR, 0, ULONG(count));
    if (!*out)
        return E_OUTOFMEMORY;
    void* data = nullptr;
    HRESULT hr = SafeArrayAccessData(*out, &data);
    if (FAILED(hr)) {
        SafeArrayDestroy(*out);
        *out = nullptr;
        return hr;
    }
    BSTR* texts = static_cast<BSTR*>(data);
    // The array owns these strings from here on; destroying it frees them too.
    for (size_t i = 0; i < count; ++i)
        texts[i] = AnsiToBstr(names[i]);
    SafeArrayUnaccessData(*out);
    return S_OK;
}

HRESULT EnqueuerNameArrays::MakeNames(const EnqueuerLayout& layout, SAFEARRAY** out)
{
    std::vector<const char*> names;
    for (size_t i = 0; i < layout.count; ++i)
        names.push_back(layout.slots[i].name);
    return MakeNames(names.data(), names.size(), out);
}

// Call it once per object: the members are overwritten without being freed. After a failure the
// arrays already made stay until the destructor.
HRESULT EnqueuerNameArrays::Build()
{
    HRESULT hr = MakeNames(EnqueuerRecordLayout::kHeartbeat, &m_heartbeat);
    if (SUCCEEDED(hr))
        hr = MakeNames(EnqueuerRecordLayout::kThreshold, &m_threshold);
    if (SUCCEEDED(hr))
        hr = MakeNames(EnqueuerRecordLayout::kAllEventNames, EnqueuerRecordLayout::kAllEventCount, &m_allEvent);
    if (SUCCEEDED(hr))
        hr = MakeNames(EnqueuerRecordLayout::kGeneric, &m_generic);
    return hr;
}
