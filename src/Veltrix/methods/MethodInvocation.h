#pragma once
// Runs a method text on a model object: "Name name=value ...", the form
// that follows the first "_" of a command text. A value in double quotes
// (each double quote inside doubled) reaches the server as that text; a
// number as a whole number, or with its fraction when it has one; any other
// bare word as a text. The method's outputs that are not also inputs go
// along as empty texts, places for the server's answer.
//
// Failures are shown to the operator ("Method Not Defined", "Method
// parameters formatted incorrectly.", the console's reports of model
// exceptions) and nothing is sent for the first two. A run on a worker
// thread keeps its reports instead (KeepReports): the worker never waits
// for the GUI thread, which shows them when it takes the run's end.
#include <exception>
#include <utility>
#include <vector>

#include "QELString.h"
#include "QELXmitRecords.h"

class QELLOBObj;
class QELMethodParamV;
struct MethodParamRow;
struct MethodRow;

class MethodInvocation {
public:
    MethodInvocation() = default;
    ~MethodInvocation();
    MethodInvocation(const MethodInvocation&) = delete;
    MethodInvocation& operator=(const MethodInvocation&) = delete;

    // What a run had to report: a message of the string table, or what the
    // call raised.
    struct Reports {
        unsigned messageId = 0;
        std::exception_ptr error;
        // Shows them (GUI thread) as a run that shows its reports would have.
        void Show() const;
    };

    // True when the method ran; the result may still be empty.
    bool Run(QELLOBObj* obj, const QELString& methodText);
    // From now on the runs keep their reports (TakeReports) instead of showing them.
    void KeepReports() { m_bKeepReports = true; }
    Reports TakeReports() { return std::exchange(m_reports, Reports()); }

    // The returned parameters, kept until Release or the end of this object.
    tagMETHOD_PARAMS* Result() const { return m_result; }
    // Hands the result over (the taker releases it with XCMETHOD_PARAMS::release).
    tagMETHOD_PARAMS* TakeResult();
    // The method's input and output parameter rows, in parameter order.
    const std::vector<const MethodParamRow*>& Inputs() const { return m_inputs; }
    const std::vector<const MethodParamRow*>& Outputs() const { return m_outputs; }

    // The name of a method text: up to its first blank, one leading "_"
    // dropped; empty for a text that is empty or starts with a blank.
    static QELString MethodName(const QELString& methodText);
    // The method text of a command text ("[T]_Name name=value ..."): what
    // follows its first "_" (the whole text when it has none).
    static QELString MethodTextOf(const QELString& commandText);
    // The meta database's method of a command text; null when none.
    static const MethodRow* MethodOf(const QELString& commandText);
    // The argument list of a method text for the method's parameters; false
    // when the text is not well formed or names a parameter the method has not.
    static bool ParseParams(const QELString& methodText, const std::vector<const MethodParamRow*>& params,
                            QELMethodParamV& values);

private:
    void Release();
    void Report(unsigned messageId);

    bool m_bKeepReports = false;
    Reports m_reports;

    tagMETHOD_PARAMS* m_result = nullptr;
    std::vector<const MethodParamRow*> m_inputs;
    std::vector<const MethodParamRow*> m_outputs;
};
