/*
 * Holds the one GridStyle, created on the first call and shared afterwards.
 */
#include "widgets/GridStyle.h"

GridStyle &gridStyle()
{
    static GridStyle s;
    return s;
}
