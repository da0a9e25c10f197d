/*
 * Installs the screen table, then returns programEntry's result as the exit code.
 */
#include "core/startup.h"
#include "screen_table.h"

int main(int argc, char** argv) {
    installScreenTable();
    return programEntry(argc, argv);
}
