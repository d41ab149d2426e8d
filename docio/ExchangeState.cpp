/*
 * Gives the exchange services' shared values their storage and starting contents.
 */
#include "docio/ExchangeState.h"

int16_t g_ddeBusyFlag = 0;
int16_t g_ddeDefaultUpdateMode = 3;
char g_serverPathBuffer[1024];
