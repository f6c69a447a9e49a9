#pragma once
#include <QString>
#include <utility>
#include <vector>

class TnDMPowerParam;

// Links every document type of `tipos` to every branch of `estabs` (company, branch) with the process's
// progress (`caption` on the total), and returns how many links were made. A link the branch holds
// already is skipped; any other failure stops the run with its message.
int vEscVincularDoctoEstab(TnDMPowerParam& dm, const std::vector<std::pair<int, int>>& estabs,
                           const std::vector<int>& tipos, const QString& caption);

// The branches (company, branch) and the type codes a query lists, in its order.
std::vector<std::pair<int, int>> vEscLerEstabs(TnDMPowerParam& dm, const QString& sql);
std::vector<int> vEscLerCodigos(TnDMPowerParam& dm, const QString& sql);
