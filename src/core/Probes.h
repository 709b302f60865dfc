#pragma once

#include <QString>

// Reachability probes. They block the caller for at most their timeout and
// never raise: any failure answers false.

// True when the address answers HTTP status 200 or 302 (redirects are not
// followed). "http://" is prefixed when the address names no scheme.
// Timeout 5 s.
bool UrlReachable(const QString &address, int timeoutMs = 5000);

// True when a TCP connection to host:port opens. Timeout 3 s.
bool PortReachable(const QString &host, int port, int timeoutMs = 3000);
