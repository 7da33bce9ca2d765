#include "datasrc/CKorvaneDataSrc.h"

IMPLEMENT_SERIAL(CKorvaneDataSrc, CBaseDataSrc, 1)
IMPLEMENT_SERIAL(COrra230DataSrc, CKorvaneDataSrc, 1)
IMPLEMENT_SERIAL(COrra630DataSrc, CKorvaneDataSrc, 1)
IMPLEMENT_SERIAL(COrra830DataSrc, CKorvaneDataSrc, 1)
IMPLEMENT_SERIAL(CGen420maDataSrc, CKorvaneDataSrc, 1)
IMPLEMENT_SERIAL(CGenmVDataSrc, CKorvaneDataSrc, 1)
IMPLEMENT_SERIAL(CMulti420maDataSrc, CKorvaneDataSrc, 1)
IMPLEMENT_SERIAL(CKS230DataSrc, CKorvaneDataSrc, 1)
