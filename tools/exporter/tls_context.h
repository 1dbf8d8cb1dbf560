#pragma once
// The TLS side of the exporter: the certificate chain and the key of the web config, read with the
// careful reader (regular files of a bounded size) and given to OpenSSL from memory, and TLS 1.2
// as the oldest version spoken.
#include <openssl/ssl.h>

#include <cstddef>
#include <string>

// A certificate chain or a key file; far above any real one.
inline constexpr std::size_t kTlsFileSizeLimit = 1024 * 1024;

// Sets the context up; false with a reason that names the file at fault.
bool SetUpTlsContext(SSL_CTX& context, const std::string& certFile, const std::string& keyFile, std::string& error);
