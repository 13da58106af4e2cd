// SHA-1, SHA-256, SHA-384 and SHA-512 (FIPS 180-2). The 32-bit-word pair
// shares a state told apart by a variant (1 or 256), the 64-bit-word pair
// one told apart by the output size (384 or 512). Their block transforms
// are kernels like the other families' (Sha32Kernels and Sha64Kernels were
// Sha32Transforms and Sha64Transforms).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "hash/Kernels.h"

namespace quillet {

struct Sha32State {
  uint32_t h[8];  // SHA-1 uses the first five
  uint64_t bytes;
  size_t fill;
  uint8_t buffer[64];
};

struct Sha64State {
  uint64_t h[8];
  uint64_t bytes;
  size_t fill;
  uint8_t buffer[128];
};

// The kernels of the 32-bit-word pair, which come in a portable and
// (on some processors) an accelerated kind: each adds count whole blocks of
// 64 bytes to h.
using Sha32Transform = void (*)(uint32_t (&h)[8], const uint8_t* blocks, size_t count);
struct Sha32Kernels {
  Sha32Transform sha1;
  Sha32Transform sha256;
};

const Sha32Kernels& PortableSha32Kernels();
// True when candidate leaves the same states as the portable kernels
// after a single block and after runs of blocks, for both algorithms.
bool Sha32SelfTest(const Sha32Kernels& candidate);
// Which kernels the updates use, decided at the first use: accelerated
// ones only where the processor has them and they pass the self-test.
const KernelChoice<Sha32Kernels>& ChosenSha32Kernels();

// The block transform of the 64-bit-word pair, likewise.
using Sha64Transform = void (*)(uint64_t (&h)[8], const uint8_t* blocks, size_t count);
struct Sha64Kernels {
  Sha64Transform sha512;
};

const Sha64Kernels& PortableSha64Kernels();
bool Sha64SelfTest(const Sha64Kernels& candidate);
const KernelChoice<Sha64Kernels>& ChosenSha64Kernels();

// The round constants of SHA-256, for both kinds of transform.
inline constexpr uint32_t kSha256Constants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The round constants of SHA-512, likewise.
inline constexpr uint64_t kSha512Constants[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc,
    0x3956c25bf348b538, 0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118,
    0xd807aa98a3030242, 0x12835b0145706fbe, 0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2,
    0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235, 0xc19bf174cf692694,
    0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5,
    0x983e5152ee66dfab, 0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4,
    0xc6e00bf33da88fc2, 0xd5a79147930aa725, 0x06ca6351e003826f, 0x142929670a0e6e70,
    0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed, 0x53380d139d95b3df,
    0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30,
    0xd192e819d6ef5218, 0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8,
    0x19a4c116b8d2d0c8, 0x1e376c085141ab53, 0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8,
    0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373, 0x682e6ff3d6b2b8a3,
    0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b,
    0xca273eceea26619c, 0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178,
    0x06f067aa72176fba, 0x0a637dc5a2c898a6, 0x113f9804bef90dae, 0x1b710b35131c471b,
    0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc, 0x431d67c49c100d4c,
    0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817};

void Sha1Init(Sha32State& state);
void Sha256Init(Sha32State& state);
// variant is 1 (SHA-1) or 256 (SHA-256).
void Sha32Update(Sha32State& state, const uint8_t* data, size_t length, uint32_t variant);
void Sha32Final(Sha32State& state, uint32_t variant, std::string& hex);

void Sha384Init(Sha64State& state);
void Sha512Init(Sha64State& state);
void Sha64Update(Sha64State& state, const uint8_t* data, size_t length);
// bits is 384 or 512.
void Sha64Final(Sha64State& state, uint32_t bits, std::string& hex);

}  // namespace quillet
