#pragma once
// Identities and fixed names of the enqueuer plug-in QELEnqueueVykMsg: its
// type library, class and ProgIDs, the outside classes it creates, the
// message ids of its four record kinds and the registry paths it uses.
#include "Guid.h"

inline constexpr GUID LIBID_QELEnqueueVykMsgLib = MakeGuid("8EF9E681-0B3B-11D4-A957-0010A4E557A2");
inline constexpr CLSID CLSID_QELEnqueueVykMsg = MakeGuid("8EF9E690-0B3B-11D4-A957-0010A4E557A2");

inline constexpr const char* kEnqueuerProgID = "QELEnqueueVykMsg.QELEnqueueVykMsg.1";
inline constexpr const char* kEnqueuerVersionIndependentProgID = "QELEnqueueVykMsg.QELEnqueueVykMsg";
inline constexpr const char* kEnqueuerClassName = "QELEnqueueVykMsg Class";

// The outside classes of the agent-listener service.
inline constexpr CLSID CLSID_QELMessageIdMap = MakeGuid("52FE60A0-7A72-11D2-BC7D-00104B8831E0");
// The reformatter registered by default ("ReformatterCLSID").
inline constexpr const char* kDefaultReformatterCLSID = "{AAC75D02-5654-11D2-BC70-00104B8831E0}";

// Message ids of the record kinds, also kept under Settings\IdToString\MessageID.
inline constexpr LONG kHeartbeatMessageId = 50000;
inline constexpr LONG kThresholdMessageId = 50001;
inline constexpr LONG kAllEventMessageId = 50002;
inline constexpr LONG kGenericMessageId = 50003;

// The agent-listener service's key below HKEY_LOCAL_MACHINE.
inline constexpr const char* kAgentListenerKey =
    "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Components\\QELAgentListenerSvc";

// At most this many enablers are served by one enqueuer object.
inline constexpr unsigned kMaxEnablerWorkers = 30;
