// Members of the drawing's interface that an NC program has no use for: they exist so that the
// application can call either class the same way, and do nothing.
#include "KwNC.h"

int CKwNC::GetDrawingSize(double&, double&, double&, double&, double&, double&) {
    return -1;
}

int CKwNC::SetDrawingSize(double, double, double, double, double, double) {
    return -1;
}

int CKwNC::ModifyExplode(double, double, double, int) {
    return 0;
}

int CKwNC::SetBlocksName(char*) {
    return 0;
}

int CKwNC::ReleaseBlocksName(char*) {
    return 0;
}

int CKwNC::SetBlocksDataHeadPosition() {
    return 0;
}

bool CKwNC::IsBlocksDataAvailable() {
    return false;
}

int CKwNC::SetBlocksDataNextPosition() {
    return 0;
}

int CKwNC::GetBlocksDataParams(unsigned int&, unsigned int&) {
    return 0;
}

int CKwNC::GetBlocksDataLineParams(unsigned int&, unsigned int&, unsigned long&, char*) {
    return 0;
}

int CKwNC::GetBlocksDataValue(unsigned int, unsigned int*, double*, double*, double*, double*, double*,
                              double*, double*, double*, double*, double*, double*, double*, double*,
                              char**) {
    return 0;
}

int CKwNC::GetBlocksDataMinMax(double&, double&, double&, double&, double&, double&) {
    return 0;
}

int CKwNC::GetDataBlocksParams(char&, double&, double&, double&) {
    return 0;
}

int CKwNC::GetBlocksDataBlocksParams(char&, char&, double&, double&, double&) {
    return 0;
}
