// The console's registration step (`Veltrix -RegServer`): the words that ask
// for it, and what it leaves in the machine hive.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppTestSupport.h"
#include "ComPtr.h"
#include "ConsoleRegistration.h"
#include "ILOBObjX.h"
#include "ITypeInfo.h"
#include "QELModelCTypeLib.h"
#include "QELRegKey.h"
#include "TypeLibRegistry.h"

namespace {

using Request = ConsoleRegistration::Request;

TEST(ConsoleRegistration, TheCommandLineAsksForItByWord)
{
    struct {
        apptest::Argv args;
        Request expected;
    } cases[] = {
        {{"Veltrix", "-RegServer"}, Request::Register},
        {{"Veltrix", "/regserver"}, Request::Register},
        {{"Veltrix", "-H", "host", "-UNREGSERVER"}, Request::Unregister},
        {{"Veltrix", "RegServer"}, Request::None},
        {{"Veltrix", "-RegServerX"}, Request::None},
        {{"Veltrix", "-H", "host"}, Request::None},
        {{"Veltrix"}, Request::None},
    };
    for (auto& c : cases) EXPECT_EQ(ConsoleRegistration::FromCommandLine(c.args.argc(), c.args.argv()), c.expected);
}

// Registered, the model's type library loads, from the machine hive, naming
// the library this program runs with; unregistered, it no longer does.
TEST(ConsoleRegistration, RegistersTheModelsTypeLibraryInTheMachineHiveAndTakesItBack)
{
    apptest::UseTestRegistry();
    const QELString key = "SOFTWARE\\Classes\\TypeLib\\" + GuidToText(LIBID_QELModelC) + "\\1.0\\0\\linux";
    ComPtr<ITypeLib> lib;
    ConsoleRegistration::Unregister();
    EXPECT_EQ(LoadRegTypeLib(LIBID_QELModelC, 1, 0, 0, lib.put()), TYPE_E_LIBNOTREGISTERED);

    ASSERT_EQ(ConsoleRegistration::Run(Request::Register), 0);
    QELString library;
    EXPECT_TRUE(QELRegKey(HKEY_LOCAL_MACHINE, key).GetValue("", library));
    const std::filesystem::path file(library.c_str());
    EXPECT_EQ(file.filename().string(), "libQELModelC.so");
    EXPECT_TRUE(std::filesystem::exists(file)) << library;
    ASSERT_EQ(LoadRegTypeLib(LIBID_QELModelC, 1, 0, 0, lib.put()), S_OK);
    ComPtr<ITypeInfo> info;
    EXPECT_EQ(lib->GetTypeInfoOfGuid(CLSID_LOBObjX, info.put()), S_OK);

    ASSERT_EQ(ConsoleRegistration::Run(Request::Unregister), 0);
    EXPECT_FALSE(QELRegKey(HKEY_LOCAL_MACHINE, key).isValid());
    EXPECT_EQ(LoadRegTypeLib(LIBID_QELModelC, 1, 0, 0, lib.put()), TYPE_E_LIBNOTREGISTERED);
}

}  // namespace
