#pragma once

#include <QString>

// The user's system-wide HTTP proxy, as "ProxyServer"-style text and parsed into host and port.
namespace SystemProxy {

// The configured proxy text: on Linux the http_proxy (or HTTP_PROXY) environment variable; empty when none.
QString proxyServerText();

// Parses a "ProxyServer" value such as "http=host:8080;https=host:8081" or "host", or a URL such as
// "http://user:secret@host:3128/" (scheme, credentials and path dropped). On a match host and port are
// set (port 80 when the text names none) and true is returned; otherwise both are left unchanged.
bool parse(const QString &text, QString &host, int &port);

} // namespace SystemProxy
