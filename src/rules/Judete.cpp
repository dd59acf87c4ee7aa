#include "rules/Judete.h"

using namespace Qt::StringLiterals;

const QStringList &Judete()
{
    static const QStringList list = {
        u"ALBA"_s,      u"ARAD"_s,          u"ARGES"_s,
        u"BACAU"_s,     u"BIHOR"_s,         u"BISTRITA-NASAUD"_s,
        u"BOTOSANI"_s,  u"BRASOV"_s,        u"BRAILA"_s,
        u"BUZAU"_s,     u"CARAS-SEVERIN"_s, u"CALARASI"_s,
        u"CLUJ"_s,      u"CONSTANTA"_s,     u"COVASNA"_s,
        u"DAMBOVITA"_s, u"DOLJ"_s,          u"GALATI"_s,
        u"GIURGIU"_s,   u"GORJ"_s,          u"HARGHITA"_s,
        u"HUNEDOARA"_s, u"IALOMITA"_s,      u"IASI"_s,
        u"ILFOV"_s,     u"MARAMURES"_s,     u"MEHEDINTI"_s,
        u"MURES"_s,     u"NEAMT"_s,         u"OLT"_s,
        u"PRAHOVA"_s,   u"SATU-MARE"_s,     u"SALAJ"_s,
        u"SIBIU"_s,     u"SUCEAVA"_s,       u"TELEORMAN"_s,
        u"TIMIS"_s,     u"TULCEA"_s,        u"VASLUI"_s,
        u"VALCEA"_s,    u"VRANCEA"_s,       u"BUCURESTI"_s,
        u"SECTOR 1"_s,  u"SECTOR 2"_s,      u"SECTOR 3"_s,
        u"SECTOR 4"_s,  u"SECTOR 5"_s,      u"SECTOR 6"_s,
    };
    return list;
}
