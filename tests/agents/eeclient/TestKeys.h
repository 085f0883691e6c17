#pragma once
// Cipher values of the test set-up only (the product has none built in).
#include "EECipherKeys.h"

inline EECipherKeys TestKeys()
{
    return EECipherKeys::FromHex("13579bdf02468ace", "fedcba9876543210", "0f1e2d3c4b5a6978", "a1b2c3d4e5f60718");
}

inline const char* TestKeyFileText()
{
    return "# test keys\n"
           "SendKeyMaterial=13579bdf02468ace\n"
           "ReceiveKeyMaterial = FEDCBA9876543210\n"
           "DerivationKey1=0f1e2d3c4b5a6978\n"
           "DerivationKey2=a1b2c3d4e5f60718  # comment\n";
}
