/*
 * Holds the choice list for the county field, built on first call and shared by reference
 * afterwards. Its first 42 entries match admin::counties() in text and order, and the six sectors
 * follow, so positions up to 41 mean the same in both.
 */
#include "rules/Judete.h"

const QStringList &Judete()
{
    static const QStringList list = {
        "ALBA",     "ARAD",      "ARGES",     "BACAU",     "BIHOR",         "BISTRITA-NASAUD",
        "BOTOSANI", "BRASOV",    "BRAILA",    "BUZAU",     "CARAS-SEVERIN", "CALARASI",
        "CLUJ",     "CONSTANTA", "COVASNA",   "DAMBOVITA", "DOLJ",          "GALATI",
        "GIURGIU",  "GORJ",      "HARGHITA",  "HUNEDOARA", "IALOMITA",      "IASI",
        "ILFOV",    "MARAMURES", "MEHEDINTI", "MURES",     "NEAMT",         "OLT",
        "PRAHOVA",  "SATU-MARE", "SALAJ",     "SIBIU",     "SUCEAVA",       "TELEORMAN",
        "TIMIS",    "TULCEA",    "VASLUI",    "VALCEA",    "VRANCEA",       "BUCURESTI",
        "SECTOR 1", "SECTOR 2",  "SECTOR 3",  "SECTOR 4",  "SECTOR 5",      "SECTOR 6",
    };
    return list;
}
