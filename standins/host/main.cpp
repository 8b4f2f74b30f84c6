// afl-host: stands in for the charting host; loads the library and runs a script of AFL calls.
#include "standins/host/host_app.h"

int main(int argc, char** argv) { return zelvo::host::aflHostMain(argc, argv); }
