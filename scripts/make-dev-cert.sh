#!/bin/sh
# Writes a throwaway self-signed certificate and key for localhost into the given directory.
# The certificate is its own CA (CA:TRUE) so clients can trust it directly.
set -eu

if [ "$#" -ne 1 ] || [ "$1" = "--help" ]; then
    echo "usage: $0 OUTPUT_DIRECTORY" >&2
    echo "writes OUTPUT_DIRECTORY/cert.pem and OUTPUT_DIRECTORY/key.pem" >&2
    exit 2
fi

out=$1
mkdir -p "$out"
umask 077
openssl req -x509 -newkey rsa:2048 -sha256 -nodes -days 3650 \
    -subj "/CN=localhost" \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
    -addext "basicConstraints=critical,CA:TRUE" \
    -keyout "$out/key.pem" -out "$out/cert.pem" 2>/dev/null
chmod 644 "$out/cert.pem"
