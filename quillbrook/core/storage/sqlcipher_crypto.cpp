#include "quillbrook/core/storage/sqlcipher_crypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>

// SQLCipher's crypto provider interface. It is not in sqlite3.h; this is its
// layout in the SQLCipher this program builds (cmake/Deps.cmake), and
// install() checks that the provider it finds is the OpenSSL one it expects
// before touching it.
extern "C" {
struct sqlcipher_provider {
    int (*activate)(void* ctx);
    int (*deactivate)(void* ctx);
    const char* (*get_provider_name)(void* ctx);
    int (*add_random)(void* ctx, void* buffer, int length);
    int (*random)(void* ctx, void* buffer, int length);
    int (*hmac)(void* ctx, int algorithm, unsigned char* hmac_key, int key_sz, unsigned char* in, int in_sz,
                unsigned char* in2, int in2_sz, unsigned char* out);
    int (*kdf)(void* ctx, int algorithm, const unsigned char* pass, int pass_sz, unsigned char* salt, int salt_sz,
               int workfactor, int key_sz, unsigned char* key);
    int (*cipher)(void* ctx, int mode, unsigned char* key, int key_sz, unsigned char* iv, unsigned char* in, int in_sz,
                  unsigned char* out);
    const char* (*get_cipher)(void* ctx);
    int (*get_key_sz)(void* ctx);
    int (*get_iv_sz)(void* ctx);
    int (*get_block_sz)(void* ctx);
    int (*get_hmac_sz)(void* ctx, int algorithm);
    int (*ctx_init)(void** ctx);
    int (*ctx_free)(void** ctx);
    int (*fips_status)(void* ctx);
    const char* (*get_provider_version)(void* ctx);
};
void sqlcipher_activate(void);
int sqlcipher_register_provider(sqlcipher_provider* p);
sqlcipher_provider* sqlcipher_get_provider(void);
}

namespace qb::SqlcipherCrypto {
namespace {

// SQLCipher's numbering of its HMAC algorithms.
constexpr int kHmacAlgorithms = 3; // 0 SHA-1, 1 SHA-256, 2 SHA-512
constexpr const char* kDigestNames[kHmacAlgorithms] = {"SHA1", "SHA2-256", "SHA2-512"};
constexpr int kMaxHmacKey = 64;

// Looked up once for the process; OpenSSL's fetched algorithms may be used
// from any thread.
struct Algorithms {
    EVP_CIPHER* aes = nullptr;
    EVP_MAC* hmac = nullptr;
    EVP_MD* digests[kHmacAlgorithms] = {};
    bool ok = false;

    Algorithms() {
        aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
        hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        ok = aes && hmac;
        for (int i = 0; i < kHmacAlgorithms; ++i) {
            digests[i] = EVP_MD_fetch(nullptr, kDigestNames[i], nullptr);
            ok = ok && digests[i];
        }
    }
    // Never freed: connections may close during static destruction.
};

const Algorithms& algorithms() {
    static const Algorithms a;
    return a;
}

// The copy of the library's own provider, for what is passed through.
sqlcipher_provider stock{};
std::atomic<bool> replaced{false};

// One per keyed database (SQLCipher's codec context), used under that
// connection's mutex only: the page cipher's and HMAC's contexts, kept
// between pages instead of built for each.
struct State {
    EVP_CIPHER_CTX* cipher = nullptr;
    EVP_MAC_CTX* macs[kHmacAlgorithms] = {};
    // The key each HMAC context holds, so a page under the same key skips
    // setting it again. Wiped with the state.
    unsigned char macKeys[kHmacAlgorithms][kMaxHmacKey] = {};
    int macKeySizes[kHmacAlgorithms] = {};
    // OpenSSL's random bytes, drawn a few kilobytes at a time rather than
    // 80 bytes for every page written (each page takes a fresh IV). Bytes
    // handed out are wiped from here.
    unsigned char random[4096] = {};
    int randomLeft = 0;

    ~State() {
        EVP_CIPHER_CTX_free(cipher);
        for (EVP_MAC_CTX* mac : macs) EVP_MAC_CTX_free(mac);
        OPENSSL_cleanse(macKeys, sizeof macKeys);
        OPENSSL_cleanse(random, sizeof random);
    }
};

int ctxInit(void** ctx) {
    // The library's own counts its users; it leaves *ctx alone.
    if (int rc = stock.ctx_init(ctx); rc != SQLITE_OK) return rc;
    *ctx = new (std::nothrow) State;
    return *ctx ? SQLITE_OK : SQLITE_NOMEM;
}

int ctxFree(void** ctx) {
    delete static_cast<State*>(*ctx);
    *ctx = nullptr;
    return stock.ctx_free(ctx);
}

int randomBytes(void* ctx, void* buffer, int length) {
    auto* state = static_cast<State*>(ctx);
    if (!state || length < 0) return SQLITE_ERROR;
    auto* out = static_cast<unsigned char*>(buffer);
    constexpr int kPool = int(sizeof State::random);
    // A request larger than the pool comes straight from OpenSSL.
    if (length > kPool) return RAND_bytes(out, length) == 1 ? SQLITE_OK : SQLITE_ERROR;
    if (state->randomLeft < length) {
        if (RAND_bytes(state->random, kPool) != 1) {
            state->randomLeft = 0;
            return SQLITE_ERROR;
        }
        state->randomLeft = kPool;
    }
    unsigned char* from = state->random + (kPool - state->randomLeft);
    std::memcpy(out, from, size_t(length));
    OPENSSL_cleanse(from, size_t(length));
    state->randomLeft -= length;
    return SQLITE_OK;
}

int hmac(void* ctx, int algorithm, unsigned char* key, int keySize, unsigned char* in, int inSize,
         unsigned char* in2, int in2Size, unsigned char* out) {
    auto* state = static_cast<State*>(ctx);
    if (!state || !in || algorithm < 0 || algorithm >= kHmacAlgorithms || keySize <= 0 || keySize > kMaxHmacKey)
        return SQLITE_ERROR;
    EVP_MAC_CTX*& mac = state->macs[algorithm];
    bool sameKey = false;
    if (!mac) {
        mac = EVP_MAC_CTX_new(algorithms().hmac);
        if (!mac) return SQLITE_NOMEM;
        const OSSL_PARAM params[] = {
            OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(kDigestNames[algorithm]), 0),
            OSSL_PARAM_construct_end()};
        if (!EVP_MAC_CTX_set_params(mac, params)) return SQLITE_ERROR;
    } else {
        sameKey = state->macKeySizes[algorithm] == keySize
                  && CRYPTO_memcmp(state->macKeys[algorithm], key, size_t(keySize)) == 0;
    }
    // With no key, OpenSSL starts again under the key the context holds.
    if (!EVP_MAC_init(mac, sameKey ? nullptr : key, sameKey ? 0 : size_t(keySize), nullptr)) {
        state->macKeySizes[algorithm] = 0;
        return SQLITE_ERROR;
    }
    if (!sameKey) {
        std::memcpy(state->macKeys[algorithm], key, size_t(keySize));
        state->macKeySizes[algorithm] = keySize;
    }
    size_t written = 0;
    if (!EVP_MAC_update(mac, in, size_t(inSize))) return SQLITE_ERROR;
    if (in2 && !EVP_MAC_update(mac, in2, size_t(in2Size))) return SQLITE_ERROR;
    if (!EVP_MAC_final(mac, out, &written, size_t(EVP_MD_get_size(algorithms().digests[algorithm]))))
        return SQLITE_ERROR;
    return SQLITE_OK;
}

int cipher(void* ctx, int mode, unsigned char* key, int, unsigned char* iv, unsigned char* in, int inSize,
           unsigned char* out) {
    auto* state = static_cast<State*>(ctx);
    if (!state) return SQLITE_ERROR;
    if (!state->cipher && !(state->cipher = EVP_CIPHER_CTX_new())) return SQLITE_NOMEM;
    EVP_CIPHER_CTX* c = state->cipher;
    // SQLCipher's mode is OpenSSL's: 1 encrypts, 0 decrypts. A page is a
    // whole number of blocks, so there is no padding.
    int done = 0, last = 0;
    if (!EVP_CipherInit_ex2(c, algorithms().aes, key, iv, mode, nullptr) || !EVP_CIPHER_CTX_set_padding(c, 0)
        || !EVP_CipherUpdate(c, out, &done, in, inSize) || !EVP_CipherFinal_ex(c, out + done, &last)
        || done + last != inSize)
        return SQLITE_ERROR;
    return SQLITE_OK;
}

} // namespace

std::optional<QString> install() {
    if (replaced.load()) return std::nullopt;
    if (!algorithms().ok) return QStringLiteral("OpenSSL's AES-256-CBC or HMAC could not be found");
    // Activated once and never let go: SQLCipher drops whatever provider is
    // registered when its last keyed connection closes, and would then go
    // back to its own.
    sqlcipher_activate();
    sqlcipher_provider* current = sqlcipher_get_provider();
    if (!current || !current->get_provider_name || std::strcmp(current->get_provider_name(nullptr), "openssl") != 0)
        return QStringLiteral("SQLCipher's crypto provider is not the OpenSSL one");
    stock = *current;
    // SQLCipher frees the provider it replaces with its own allocator.
    auto* mine = static_cast<sqlcipher_provider*>(sqlite3_malloc(sizeof(sqlcipher_provider)));
    if (!mine) return QStringLiteral("out of memory");
    *mine = stock;
    mine->ctx_init = ctxInit;
    mine->ctx_free = ctxFree;
    mine->hmac = hmac;
    mine->cipher = cipher;
    mine->random = randomBytes;
    sqlcipher_register_provider(mine);
    replaced.store(true);
    return std::nullopt;
}

bool installed() { return replaced.load(); }

} // namespace qb::SqlcipherCrypto
