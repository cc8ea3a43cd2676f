// Korvel Vireo: an explorer for the backups of the Korvel Tessaro suite.
#include "main/startup.h"

int main(int argc, char** argv) {
    return vireo::RunProgram(argc, argv);
}
