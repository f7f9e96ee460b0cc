#!/bin/sh
# Writes a throwaway self-signed certificate and key for localhost into the given directory.
# Clients trust the certificate itself, so it is a CA, but one that can vouch for nothing beyond
# this machine: it signs no further authorities (pathlen:0) and only names under localhost,
# 127.0.0.1 and ::1, plus the extra DNS names given (the tests' deliberately wrong host). A key
# that leaks cannot be used against any real site.
# usage: make-dev-cert.sh OUTPUT_DIRECTORY [EXTRA_NAME...]
set -eu

if [ "$#" -lt 1 ] || [ "$1" = "--help" ]; then
    echo "usage: $0 OUTPUT_DIRECTORY [EXTRA_NAME...]" >&2
    echo "writes OUTPUT_DIRECTORY/cert.pem and OUTPUT_DIRECTORY/key.pem" >&2
    exit 2
fi

out=$1
shift
permitted="permitted;DNS:localhost,permitted;IP:127.0.0.1/255.255.255.255,permitted;IP:::1/ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"
for name in "$@"; do
    case $name in
        *[!A-Za-z0-9.-]* | "") echo "$0: not a DNS name: $name" >&2; exit 2 ;;
    esac
    permitted="$permitted,permitted;DNS:$name"
done

mkdir -p "$out"
umask 077
openssl req -x509 -newkey rsa:2048 -sha256 -nodes -days 825 \
    -subj "/CN=localhost" \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1" \
    -addext "basicConstraints=critical,CA:TRUE,pathlen:0" \
    -addext "keyUsage=critical,digitalSignature,keyEncipherment,keyCertSign" \
    -addext "extendedKeyUsage=serverAuth" \
    -addext "nameConstraints=critical,$permitted" \
    -keyout "$out/key.pem" -out "$out/cert.pem" 2>/dev/null
chmod 644 "$out/cert.pem"
