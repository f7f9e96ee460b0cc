#!/bin/sh
# The development certificate is a CA that clients trust directly, so what it may sign matters:
# certificates for this machine, not for any other site, and no further authority.
# usage: check-dev-cert.sh MAKE_DEV_CERT_SCRIPT
set -eu
make_cert=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-dev-cert.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

sh "$make_cert" "$work/ca"
ca=$work/ca/cert.pem
openssl verify -CAfile "$ca" "$ca" >/dev/null || fail "the certificate does not verify as its own authority"

# sign NAME EXTENSIONS: a certificate for NAME signed with the development key.
sign() {
    printf '%s\n' "$2" >"$work/$1.ext"
    openssl req -newkey rsa:2048 -nodes -subj "/CN=$1" -keyout "$work/$1.key" -out "$work/$1.csr" 2>/dev/null
    openssl x509 -req -in "$work/$1.csr" -CA "$ca" -CAkey "$work/ca/key.pem" -CAcreateserial -days 2 \
        -extfile "$work/$1.ext" -out "$work/$1.pem" 2>/dev/null
}

sign localhost "subjectAltName=DNS:localhost"
openssl verify -CAfile "$ca" "$work/localhost.pem" >/dev/null || fail "a certificate for localhost is refused"
sign www.example.com "subjectAltName=DNS:www.example.com"
openssl verify -CAfile "$ca" "$work/www.example.com.pem" >/dev/null 2>&1 && fail "the key can vouch for www.example.com"
sign intermediate "basicConstraints=critical,CA:TRUE
subjectAltName=DNS:localhost"
# A certificate signed by the intermediate is refused: the authority's path ends with itself.
openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" -keyout "$work/deep.key" -out "$work/deep.csr" 2>/dev/null
printf 'subjectAltName=DNS:localhost\n' >"$work/deep.ext"
openssl x509 -req -in "$work/deep.csr" -CA "$work/intermediate.pem" -CAkey "$work/intermediate.key" -CAcreateserial -days 2 \
    -extfile "$work/deep.ext" -out "$work/deep.pem" 2>/dev/null
openssl verify -CAfile "$ca" -untrusted "$work/intermediate.pem" "$work/deep.pem" >/dev/null 2>&1 \
    && fail "the authority lets a further authority sign"
echo "development certificate checked"
