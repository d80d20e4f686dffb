#pragma once
// The MD5 digest (RFC 1321) of a byte string, as 32 lowercase hexadecimal digits.

#include <array>
#include <cstdint>
#include <string>

class MD5 {
public:
    explicit MD5(const std::string& text);

    std::string md5() const { return hexdigest(); }
    std::string hexdigest() const;
    const std::array<uint8_t, 16>& digest() const { return digest_; }

private:
    std::array<uint8_t, 16> digest_{};
};
