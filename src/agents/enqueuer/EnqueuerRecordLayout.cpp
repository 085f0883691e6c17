/*
 * Holds the constant tables that fix the order of the names given to the reformatter and the
 * source of each value. A row's position is the element index in both the name array and the value
 * array, so moving a row changes both. EnqueuerNameArrays reads the names from here.
 */
#include "EnqueuerRecordLayout.h"

namespace {
using S = EnqueuerSlot;

// HBInterval, for example, stands at index 8 and takes its text from tag 13. The 0 beside S::Host
// is only a filler, whereas the 0 of Hostname is a real tag number.
const EnqueuerSlot kHeartbeatSlots[] = {
    {"Class", S::Tag, 5},           {"Hostname", S::Tag, 0},        {"Origin", S::Tag, 6},
    {"SubOrigin", S::Tag, 1},       {"Source", S::Tag, 7},          {"SubSource", S::Tag, 2},
    {"DisplayName", S::Tag, 8},     {"MgedNode", S::Tag, 3},        {"HBInterval", S::Tag, 13},
    {"Data1", S::Tag, 9},           {"Data2", S::Tag, 10},          {"Data3", S::Tag, 11},
    {"Data4", S::Tag, 12},          {"EndPtOid", S::Tag, 31},       {"OldOrigin", S::Tag, 25},
    {"OldSubOrigin", S::Tag, 26},   {"OldSource", S::Tag, 27},      {"OldSubSource", S::Tag, 28},
    {"ApplStatus", S::Tag, 32},     {"AdapterHostname", S::Tag, 35}, {"EventEnablementHost", S::Host, 0},
    {"HostOS", S::HostOS, 43},      {"EndPointOidLabel", S::Tag, 54}, {"EndPointOidKVR", S::Tag, 55},
    {"TCPIPHostname", S::Tag, 56},
};

// A name shared with the heartbeat table keeps its tag here, but tag 55 is called KVRId instead of
// EndPointOidKVR.
const EnqueuerSlot kThresholdSlots[] = {
    {"Class", S::Tag, 5},           {"Hostname", S::Tag, 0},        {"Origin", S::Tag, 6},
    {"SubOrigin", S::Tag, 1},       {"Source", S::Tag, 7},          {"SubSource", S::Tag, 2},
    {"AdapterHostname", S::Tag, 35}, {"ProbeName", S::Tag, 38},     {"ProbeArguments", S::Tag, 30},
    {"ProbeValue", S::Tag, 16},     {"MonitorName", S::Tag, 14},    {"Severity", S::Tag, 15},
    {"MgedNode", S::Tag, 3},        {"EventEnablementHost", S::Host, 0}, {"HostOS", S::HostOS, 43},
    {"TCPIPHostname", S::Tag, 56},  {"KVRId", S::Tag, 55},
};

// The same name can mean another tag in this table: Class is 45 instead of 5 and Severity 49
// instead of 15. ProbeName has no tag and is sent as empty text, which keeps the later names in
// their places.
const EnqueuerSlot kGenericSlots[] = {
    {"Class", S::Tag, 45},          {"InstanceID", S::Tag, 46},     {"InstanceName", S::Tag, 58},
    {"ProbeType", S::Tag, 53},      {"ProbeID", S::Tag, 47},        {"ProbeName", S::Empty, 0},
    {"ProbeArgs", S::Tag, 48},      {"Severity", S::Tag, 49},       {"ProbeValue", S::Tag, 50},
    {"ProbeCondition", S::Tag, 51}, {"Message", S::Tag, 52},        {"EventEnablementHost", S::Host, 0},
    {"HostOS", S::HostOS, 43},      {"TCPIPHostname", S::Tag, 56},  {"KVRId", S::Tag, 55},
    {"Hostname", S::Tag, 0},        {"Data1", S::Tag, 59},          {"Data2", S::Tag, 60},
    {"Data3", S::Tag, 61},          {"Data4", S::Tag, 62},
};
}

namespace EnqueuerRecordLayout {
// The counts follow the tables, so an added row needs no change here. The header's extern
// declarations give these constants external linkage.
const EnqueuerLayout kHeartbeat{kHeartbeatSlots, sizeof kHeartbeatSlots / sizeof kHeartbeatSlots[0]};
const EnqueuerLayout kThreshold{kThresholdSlots, sizeof kThresholdSlots / sizeof kThresholdSlots[0]};
const EnqueuerLayout kGeneric{kGenericSlots, sizeof kGenericSlots / sizeof kGenericSlots[0]};
// The size is fixed in the header: a tenth name would not compile, and a missing one would leave a
// null pointer for MakeNames.
const char* const kAllEventNames[kAllEventCount] = {"LastRecordIndicator", "RecordNumber", "ID",
                                                    "SlotName",            "Value",        "ProcessedFlag",
                                                    "HostOS",              "TCPIPHOSTNAME", "eehost"};
}
