#include "app/AppState.h"

AppState &appState()
{
    static AppState s;
    return s;
}
