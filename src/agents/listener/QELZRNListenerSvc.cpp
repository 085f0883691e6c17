// The listener service program.
#include "CServiceModule.h"

int main(int argc, char** argv)
{
    CServiceModule module;
    return module.Main(argc, argv);
}
