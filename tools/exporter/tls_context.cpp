#include "tls_context.h"

#include "careful_read.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <memory>

namespace {

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Bio = std::unique_ptr<BIO, BioFree>;

// The reason OpenSSL gave last, and the queue emptied.
std::string OpenSslReason()
{
    const unsigned long code = ERR_peek_last_error();
    ERR_clear_error();
    if (code == 0)
        return "not understood";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

Bio MemoryBio(const std::string& contents)
{
    return Bio(BIO_new_mem_buf(contents.data(), static_cast<int>(contents.size())));
}

bool UseCertificateChain(SSL_CTX& context, const std::string& path, std::string& error)
{
    std::string pem;
    if (!ReadNamedFile(path, kTlsFileSizeLimit, pem, error))
        return false;
    Bio bio = MemoryBio(pem);
    X509* leaf = bio ? PEM_read_bio_X509_AUX(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    if (leaf == nullptr || SSL_CTX_use_certificate(&context, leaf) != 1) {
        X509_free(leaf);
        error = path + ": no certificate in PEM form (" + OpenSslReason() + ")";
        return false;
    }
    X509_free(leaf);
    // The intermediate certificates after it, if any, go with every handshake.
    while (X509* intermediate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        if (SSL_CTX_add0_chain_cert(&context, intermediate) != 1) {
            X509_free(intermediate);
            error = path + ": a certificate of its chain is not usable (" + OpenSslReason() + ")";
            return false;
        }
    }
    ERR_clear_error();  // the end of the file reads as an error
    return true;
}

bool UsePrivateKey(SSL_CTX& context, const std::string& path, std::string& error)
{
    std::string pem;
    if (!ReadNamedFile(path, kTlsFileSizeLimit, pem, error))
        return false;
    Bio bio = MemoryBio(pem);
    // No pass phrase is asked for: the exporter runs unattended.
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, [](char*, int, int, void*) { return 0; }, nullptr)
                        : nullptr;
    OPENSSL_cleanse(pem.data(), pem.size());
    if (key == nullptr || SSL_CTX_use_PrivateKey(&context, key) != 1) {
        EVP_PKEY_free(key);
        error = path + ": no unencrypted private key in PEM form (" + OpenSslReason() + ")";
        return false;
    }
    EVP_PKEY_free(key);
    return true;
}

}  // namespace

bool SetUpTlsContext(SSL_CTX& context, const std::string& certFile, const std::string& keyFile, std::string& error)
{
    SSL_CTX_set_min_proto_version(&context, TLS1_2_VERSION);
    SSL_CTX_set_options(&context, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    if (!UseCertificateChain(context, certFile, error) || !UsePrivateKey(context, keyFile, error))
        return false;
    if (SSL_CTX_check_private_key(&context) != 1) {
        error = keyFile + ": the key does not belong to the certificate of " + certFile + " (" + OpenSslReason() + ")";
        return false;
    }
    return true;
}
